#pragma once
// Records, in order, the lane's state events as the display sees them ("+STATE" on enter, "-STATE"
// on exit with its argument), the turn clocks' events and the messages the lane sends the server.

#include "engine/core/Component.h"
#include "game/match/ZorvoLaneMaster.h"

#include <string>
#include <vector>

namespace zorvo::test
{
class StateTrace : public Component
{
    ZORVO_CLASS(StateTrace, Component)

public:
    std::vector<std::string> events; // state enter / exit
    std::vector<std::string> timer;  // clock starts and ends
    std::vector<std::string> sent;   // what the lane tells the server, and display raises of note
    std::vector<float> updates;      // EVENT_TIME_CHECK_UPDATE's remaining time
    std::vector<float> updatesPvp;
    std::vector<float> updatesSpare;
    std::vector<int> updateFrame; // the host frame of each spare update
    int waitRivalShown = 0, waitRivalHidden = 0;
    std::vector<std::string> front; // the front board's "reset" and "next roll"

    void EVENT_GM_STATE_ENTER(ZorvoLaneState s) { events.push_back("+" + std::string(EnumName(s))); }
    void EVENT_GM_STATE_EXIT(ZorvoLaneState s) { events.push_back("-" + std::string(EnumName(s))); }
    void EVENT_TIME_CHECK_START(int turn) { timer.push_back("start " + std::to_string(turn)); }
    void EVENT_TIME_CHECK_START_PVP(bool local) { timer.push_back(local ? "pvp local" : "pvp rival"); }
    void EVENT_TIME_CHECK_START_SPARE() { timer.push_back("spare"); }
    void EVENT_TIME_CHECK_END(bool over) { timer.push_back(over ? "end over" : "end"); }
    void EVENT_TIME_CHECK_UPDATE(float remain, int) { updates.push_back(remain); }
    void EVENT_TIME_CHECK_UPDATE_PVP(float remain, bool) { updatesPvp.push_back(remain); }
    void EVENT_TIME_CHECK_UPDATE_SPARE(float remain);
    void EVENT_ACTIVE_WAIT_RIVAL(bool shown) { ++(shown ? waitRivalShown : waitRivalHidden); }
    void EVENT_NET_SEND_GAME_READY() { sent.push_back("ready"); }
    void EVENT_NET_SEND_GAME_ACTION_READY() { sent.push_back("action ready"); }
    void EVENT_NET_SEND_GAME_END_TURN() { sent.push_back("end turn"); }
    void EVENT_NET_SEND_GAME_ACTION_PINS(int frame, int felled, const std::vector<int>& standing);
    void EVENT_THROW_RESULT(ZorvoFrameResult result, int count, const std::vector<int>& dead, int shown,
                            bool local);
    std::vector<std::string> notices; // the win-condition notices
    void EVENT_UI_NOTI_WIN_CONDITION_FIRST_BALL() { notices.push_back("first ball"); }
    void EVENT_UI_NOTI_WIN_CONDITION_SECOND_BALL(int standing)
    {
        notices.push_back("second ball " + std::to_string(standing));
    }
    void EVENT_FRONT_DISPLAY_RESET() { front.push_back("reset"); }
    void EVENT_FRONT_DISPLAY_NEXT_ROLL() { front.push_back("next roll"); }
    void EVENT_UI_PLAY_INIT(ZorvoLaneMode) { sent.push_back("play init"); }
    void EVENT_DISPLAY_GAMEOVER(ZorvoGameResult r) { sent.push_back("gameover " + std::string(EnumName(r))); }
    void EVENT_UI_STATE(int state) { sent.push_back("ui " + std::to_string(state)); }
    void EVENT_FRAME_DISPLAY(int frame) { sent.push_back("frame " + std::to_string(frame)); }
    void EVENT_FRAME_DISPLAY_PVP(int frame, bool) { sent.push_back("frame pvp " + std::to_string(frame)); }
    void EVENT_FRAME_DISPLAY_STRIKE_MODE(int f) { sent.push_back("frame strike " + std::to_string(f)); }
    void EVENT_FRAME_DISPLAY_SPARE_MODE(int f) { sent.push_back("frame spare " + std::to_string(f)); }
    void EVENT_TUTORIAL_GO_TO_TARGET_SEQUENCE(int step)
    {
        sent.push_back("tutorial " + std::to_string(step));
    }

    static StateTrace* Make();
    // The events from index `from` on, space-separated.
    static std::string Join(const std::vector<std::string>& v, size_t from = 0);
};
} // namespace zorvo::test
