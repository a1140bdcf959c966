#pragma once
// Plays the game server's part of a networked game against one lane, the way the network
// manager's events would reach it: it answers the lane's ready with the game start (two computer
// bowlers stand in for the local and the networked one), announces frames and turns, marks each
// roll a few frames after the lane asks for it, and ends the game after the last frame. The
// server's messages act on the lane's flags and fields directly.

#include "engine/core/Component.h"
#include "game/match/ZorvoLaneMaster.h"

#include <functional>
#include <string>
#include <vector>

namespace zorvo::test
{
class ScriptedServer : public Component
{
    ZORVO_CLASS(ScriptedServer, Component)

public:
    ZorvoLaneMaster* lane = nullptr;
    int localSlot = 0;
    int frames = 2;
    int latency = 3; // frames from a request to the answer
    bool twoPlayers = true;
    // Balls in the slot's turn of that frame.
    std::function<int(int frame, int slot)> ballsPerTurn = [](int, int) { return 2; };
    // The spare rack of each attempt (SPARE); empty sends none.
    std::vector<int> spareRack{4, 7};
    bool sendRack = true;
    bool answerTurns = true;
    ZorvoGameResult result = ZorvoGameResult::WIN;
    std::vector<std::string> log;

    static ScriptedServer* Make(ZorvoLaneMaster* lane);

    // The server's messages.
    void GameStart();
    void UpdateFrame(int frame);
    void TurnMessage(int slot);
    void Mark(int slot, const std::string& mark);
    void GameEnd(ZorvoGameResult r);
    void Timeout();

    void EVENT_NET_SEND_GAME_READY();
    void EVENT_NET_SEND_GAME_ACTION_READY();
    void EVENT_NET_SEND_GAME_END_TURN();
    void EVENT_GM_STATE_ENTER(ZorvoLaneState s);

protected:
    void Update() override;

private:
    void Later(std::function<void()> action);
    void NextTurn();
    struct Pending
    {
        int at;
        std::function<void()> action;
    };
    std::vector<Pending> m_pending;
    int m_tick = 0;
    int m_frame = 1, m_slot = 0, m_ball = 0;
};
} // namespace zorvo::test
