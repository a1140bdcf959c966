/*
 * Turns the lane's events into short strings and numbers that a test can compare. Each handler
 * appends to the list for its kind of event or raises a counter, and nothing here clears them, so
 * a test that wants the later part of a list passes a start index to Join. Order is kept within a
 * list, but not between two lists.
 */
#include "tests/game/match/StateTrace.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"

namespace zorvo::test
{
// clang-format off
ZORVO_CLASS_INFO(StateTrace,
    ZORVO_HANDLER(EVENT_GM_STATE_ENTER)
    ZORVO_HANDLER(EVENT_GM_STATE_EXIT)
    ZORVO_HANDLER(EVENT_TIME_CHECK_START)
    ZORVO_HANDLER(EVENT_TIME_CHECK_START_PVP)
    ZORVO_HANDLER(EVENT_TIME_CHECK_START_SPARE)
    ZORVO_HANDLER(EVENT_TIME_CHECK_END)
    ZORVO_HANDLER(EVENT_TIME_CHECK_UPDATE)
    ZORVO_HANDLER(EVENT_TIME_CHECK_UPDATE_PVP)
    ZORVO_HANDLER(EVENT_TIME_CHECK_UPDATE_SPARE)
    ZORVO_HANDLER(EVENT_ACTIVE_WAIT_RIVAL)
    ZORVO_HANDLER(EVENT_NET_SEND_GAME_READY)
    ZORVO_HANDLER(EVENT_NET_SEND_GAME_ACTION_READY)
    ZORVO_HANDLER(EVENT_NET_SEND_GAME_END_TURN)
    ZORVO_HANDLER(EVENT_NET_SEND_GAME_ACTION_PINS)
    ZORVO_HANDLER(EVENT_THROW_RESULT)
    ZORVO_HANDLER(EVENT_UI_NOTI_WIN_CONDITION_FIRST_BALL)
    ZORVO_HANDLER(EVENT_UI_NOTI_WIN_CONDITION_SECOND_BALL)
    ZORVO_HANDLER(EVENT_FRONT_DISPLAY_RESET)
    ZORVO_HANDLER(EVENT_FRONT_DISPLAY_NEXT_ROLL)
    ZORVO_HANDLER(EVENT_UI_PLAY_INIT)
    ZORVO_HANDLER(EVENT_DISPLAY_GAMEOVER)
    ZORVO_HANDLER(EVENT_UI_STATE)
    ZORVO_HANDLER(EVENT_FRAME_DISPLAY)
    ZORVO_HANDLER(EVENT_FRAME_DISPLAY_PVP)
    ZORVO_HANDLER(EVENT_FRAME_DISPLAY_STRIKE_MODE)
    ZORVO_HANDLER(EVENT_FRAME_DISPLAY_SPARE_MODE)
    ZORVO_HANDLER(EVENT_TUTORIAL_GO_TO_TARGET_SEQUENCE))
// clang-format on

StateTrace* StateTrace::Make()
{
    auto* t = SceneObject::Create("Trace")->AddComponent<StateTrace>();
    WyEventListener::AddListener(StaticClass(), t, "EVENT_");
    return t;
}

// Join({"a", "b", "c"}, 1) gives "b c". A start index at or past the end gives an empty string.
std::string StateTrace::Join(const std::vector<std::string>& v, size_t from)
{
    std::string s;
    for (size_t i = from; i < v.size(); ++i)
        s += (s.empty() ? "" : " ") + v[i];
    return s;
}

void StateTrace::EVENT_TIME_CHECK_UPDATE_SPARE(float remain)
{
    updatesSpare.push_back(remain);
    // Pushed together with the remaining time, so the same index in both lists belongs to the same
    // update.
    updateFrame.push_back(static_cast<int>(Runtime::Current().GetClock().GetFrameCount()));
}

void StateTrace::EVENT_NET_SEND_GAME_ACTION_PINS(int frame, int felled, const std::vector<int>& standing)
{
    // Frame 1 with 7 felled and three pins standing reads "pins 1 7+3". Just the number of
    // standing pins is kept, not which ones.
    sent.push_back("pins " + std::to_string(frame) + " " + std::to_string(felled) + "+" +
                   std::to_string(standing.size()));
}

void StateTrace::EVENT_THROW_RESULT(ZorvoFrameResult result, int count, const std::vector<int>&, int shown,
                                    bool local)
{
    // The two numbers are the count and then the shown value; the list of pins is left out of the
    // text.
    sent.push_back("result " + std::string(EnumName(result)) + " " + std::to_string(count) + " " +
                   std::to_string(shown) + (local ? " local" : " rival"));
}
} // namespace zorvo::test
