// The roll's states alone on a headless lane: the hit time scale by mode and the scale kept when
// HIT starts at another one, the gutter banner over the server's mark, and the practice game's
// replay wait after a strike against the plain pause after a miss.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/core/WyEventListener.h"
#include "game/lane/ZorvoPin.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/match/ZorvoFrameManager.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/game/match/StateTrace.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <string>

namespace zorvo::test
{
// Hears the replay requests raised to the lane.
class ReplayAsk : public Component
{
    ZORVO_CLASS(ReplayAsk, Component)

public:
    // -1 means that no request was heard, which a real count of passes cannot be confused with.
    int count = -1;
    float duration = 0.0f;
    void EVENT_START_REPLAY(int c, int, float d)
    {
        count = c;
        duration = d;
    }
};
// clang-format off
ZORVO_CLASS_INFO(ReplayAsk, ZORVO_HANDLER(EVENT_START_REPLAY))
// clang-format on

namespace
{
using S = ZorvoLaneMaster::State;
using Mode = ZorvoLaneMode;
using Flag = ZorvoPvpFlag;

class RollStates : public MatchTest
{
protected:
    void SetUp() override
    {
        MatchTest::SetUp();
        // The lane's own routine would otherwise move the state on while a test drives one by
        // hand.
        lane->StopRoutine(std::string_view("NONE_STATE")); // each routine is driven alone
        trace = StateTrace::Make();
    }
    // Starts the state's routine of the mode.
    void Run(Mode mode, S state)
    {
        // The mode goes in first because NextState starts the routine, and which one it starts
        // depends on the mode. SetNextState only names the state to enter.
        lane->SetGameMode(mode);
        lane->SetNextState(state);
        lane->NextState();
    }
    float Scale() const { return Runtime::Current().GetClock().GetTimeScale(); }
    StateTrace* trace = nullptr;
};

TEST_F(RollStates, HitSetsTheModesScaleOnlyFromNormalTime)
{
    // Only SINGLE entered at 1 is sped up, to 1.25. A scale of 2 or a stopped clock at 0 is
    // somebody else's setting, and HIT has to leave it as it found it.
    struct Case
    {
        Mode mode;
        float entered, during;
    } cases[] = {{Mode::SINGLE, 1.0f, 1.25f}, {Mode::PVP, 1.0f, 1.0f},    {Mode::TRAIN, 1.0f, 1.0f},
                 {Mode::SINGLE, 2.0f, 2.0f},  {Mode::STRIKE, 2.0f, 2.0f}, {Mode::SINGLE, 0.0f, 0.0f},
                 {Mode::TUTORIAL, 0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        // Set before Run, since HIT decides by the scale it finds on entry.
        Runtime::Current().GetClock().SetTimeScale(c.entered);
        Run(c.mode, S::HIT);
        Step(3);
        EXPECT_EQ(Scale(), c.during) << EnumName(c.mode) << " entered at " << c.entered;
        // Ends this case's routine so that it cannot go on to touch the scale or the state during
        // the next case.
        lane->StopAllRoutines();
    }
    // The last case leaves the clock at 0, and with it game time would stand still.
    Runtime::Current().GetClock().SetTimeScale(1.0f);
}

TEST_F(RollStates, HitWaitsForTheRackToSettleThenGivesUpAtTheModesForcedTime)
{
    struct Case
    {
        Mode mode;
        // Both limits are in game time. SINGLE runs at 1.25, so its 3.5 and 7 seconds pass in
        // about 168 and 336 ticks, well inside the 1000 the loop allows.
        float settle, forced; // game seconds in HIT
    } cases[] = {{Mode::SINGLE, 3.5f, 7.0f}, {Mode::TRAIN, 2.0f, 3.0f}, {Mode::PVP, 2.0f, 3.0f}};
    ZorvoPinManager* pins = lane->GetPinManager();
    for (const Case& c : cases)
        for (const bool settled : {true, false}) // the ball gone and every pin asleep, or not
        {
            SCOPED_TRACE(std::string(EnumName(c.mode)) + (settled ? " settled" : " still moving"));
            pins->ClearPin();
            pins->SetupPinIfNeed();
            // Gives a new rack up to 120 ticks to fall asleep. The wait in HIT looks at sleeping
            // pins, so a rack still settling would blur the measured time.
            for (int i = 0; i < 120 && pins->CountSleepingPin() < pins->CountTotal(); ++i)
                Step(1);
            ASSERT_EQ(pins->CountSleepingPin(), pins->CountTotal()) << "a new rack comes to rest";
            // The pins are asleep in both variants; this flag alone makes the difference. While
            // the ball is not dead the settled condition cannot be met, and HIT has to run to its
            // forced time.
            lane->isBallDead = settled;
            // The trace keeps growing over the cases, so the search starts here and does not find
            // the -HIT of an earlier one.
            const size_t mark = trace->events.size();
            Run(c.mode, S::HIT);
            const float start = Runtime::Current().GetClock().GetTime();
            // Negative means HIT has not been left. If it never is, the value stays -1 and the
            // comparison below fails instead of the loop hanging.
            float left = -1.0f;
            for (int i = 0; i < 1000 && left < 0.0f; ++i)
            {
                Step(1);
                for (size_t e = mark; e < trace->events.size(); ++e)
                    if (trace->events[e] == "-HIT")
                        left = Runtime::Current().GetClock().GetTime() - start;
            }
            // The first tick past the time; a tick is at most 1.25 / 60 s of game time here.
            EXPECT_NEAR(left, settled ? c.settle : c.forced, 2.5f / 60.0f);
            lane->StopAllRoutines();
            // A SINGLE case leaves the clock at 1.25, and HIT keeps any scale but 1. Without this
            // reset the next case would not start from normal time.
            Runtime::Current().GetClock().SetTimeScale(1.0f);
        }
}

TEST_F(RollStates, TheServersMarksRunEachSlotsStrikeChainAndAnyOtherMarkEndsIt)
{
    lane->SetGameMode(Mode::PVP);
    // Both chains start at 0 once, and the cases then build on each other, so their order matters.
    // A strike for slot 1 leaves slot 0's chain at 1, which the next strike raises to 2 and the 3
    // after it drops to 0.
    lane->dicPVPStrikeCount = {{0, 0}, {1, 0}};
    struct Case
    {
        int slot;
        const char* mark;
        ZorvoFrameResult result;
        int chain0, chain1;
        bool clear;
    } cases[] = {
        {0, "X", ZorvoFrameResult::STRIKE, 1, 0, true}, {1, "X", ZorvoFrameResult::STRIKE, 1, 1, true},
        {0, "X", ZorvoFrameResult::STRIKE, 2, 1, true}, {0, "3", ZorvoFrameResult::NONE, 0, 1, false},
        {0, "/", ZorvoFrameResult::SPARE, 0, 1, true},  {1, "0", ZorvoFrameResult::NONE, 0, 0, false},
        {0, "X", ZorvoFrameResult::STRIKE, 1, 0, true}, {0, "!", ZorvoFrameResult::GUTTER, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.slot) + " " + c.mark);
        // Raised anew for each case, otherwise the check that the mark lowers it would pass
        // without the mark doing anything.
        lane->SetPVPFlag(Flag::WAIT_ROLL_RESULT, true);
        lane->EVENT_NET_GAME_UPDATE_MARK(c.slot, 1, 0, c.mark, 0);
        EXPECT_EQ(lane->pvpRecentResult, c.result);
        EXPECT_EQ(lane->dicPVPStrikeCount[0], c.chain0);
        EXPECT_EQ(lane->dicPVPStrikeCount[1], c.chain1);
        // The flag is not reset between cases, so each mark has to write it both ways: the strike
        // in the third case sets it and the 3 that follows has to take it back.
        EXPECT_EQ(lane->GetPVPFlag(Flag::NEED_CLEAR_PIN), c.clear);
        EXPECT_FALSE(lane->GetPVPFlag(Flag::WAIT_ROLL_RESULT)) << "the mark ends the wait";
    }
}

TEST_F(RollStates, AGutterBallWithNoPinsReportedShowsGutterWhateverTheMark)
{
    // GUTTER needs both the gutter flag and a report of no pins. With 2 pins reported, or with no
    // gutter, the SPARE already received is shown as it is.
    struct Case
    {
        Mode mode;
        bool gutter;
        int reported;
        std::string shown;
    } cases[] = {{Mode::PVP, true, 0, "GUTTER"},
                 {Mode::PVP, true, 2, "SPARE"},
                 {Mode::PVP, false, 0, "SPARE"},
                 {Mode::STRIKE, true, 0, "GUTTER"}};
    for (const Case& c : cases)
    {
        trace->sent.clear();
        lane->isGutter = c.gutter;
        lane->pvpRecentDeadPins = c.reported;
        lane->pvpRecentResult = ZorvoFrameResult::SPARE; // the server's mark, already in
        // Lowered to say that the mark has arrived; while it is up, REPLAY would hold the banner
        // back.
        lane->SetPVPFlag(Flag::WAIT_ROLL_RESULT, false);
        lane->SetPVPFlag(Flag::LOCAL_TURN, false); // the rival's roll: no pin report
        lane->dicPVPStrikeCount = {{0, 0}, {1, 0}};
        Run(c.mode, S::REPLAY);
        Step(2);
        EXPECT_EQ(StateTrace::Join(trace->sent),
                  "result " + c.shown + " 0 " + std::to_string(c.reported) + " rival")
            << EnumName(c.mode) << " gutter " << c.gutter << " reported " << c.reported;
        // REPLAY raises the wait again by itself. Left down, the next roll would go ahead on this
        // roll's mark.
        EXPECT_TRUE(lane->GetPVPFlag(Flag::WAIT_ROLL_RESULT)) << "ready for the next mark";
        lane->StopAllRoutines();
    }
}

TEST_F(RollStates, APracticeStrikeWaitsOutItsReplayAndAMissPausesOneSecond)
{
    auto* ask = lane->GetSceneObject().AddComponent<ReplayAsk>();
    WyEventListener::AddListener(ReplayAsk::StaticClass(), ask, "EVENT_");
    lane->SetLaneActive(true);
    ZorvoPinManager* pins = lane->GetPinManager();
    for (const bool strike : {true, false})
    {
        // Starts the frames over, so that the strike of the first pass does not count into the
        // second.
        lane->GetFrameManager()->Initialize(10, 10, {0, 1});
        pins->ClearPin();
        pins->SetupPinIfNeed();
        Step(1);
        if (strike) // every pin lies on its side
            for (int i = 0; i < pins->CountTotal(); ++i)
                pins->GetPin(i)->GetSceneObject().GetTransform().SetRotation(
                    glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
        // Clears what the strike pass heard; otherwise its request would look like one made for
        // the miss.
        ask->count = -1;
        const size_t mark = trace->events.size();
        Run(Mode::SINGLE, S::REPLAY);
        const float start = Runtime::Current().GetClock().GetTime();
        float left = -1.0f;
        for (int i = 0; i < 400 && left < 0.0f; ++i)
        {
            Step(1);
            // One new event is allowed for, the entry into REPLAY that Run causes. The next one is
            // taken as the moment the state is left.
            if (trace->events.size() > mark + 1)
                left = Runtime::Current().GetClock().GetTime() - start;
        }
        if (strike)
        {
            EXPECT_EQ(ask->count, 1);
            EXPECT_NEAR(ask->duration, 1.75f * 1.1f, 1e-4f);
            // Until the first tick past 1.2 times the replay's length, at 1.25 times speed.
            EXPECT_NEAR(left, 1.75f * 1.1f * 1.2f, 3.0f / 60.0f);
        }
        else
        {
            EXPECT_EQ(ask->count, -1) << "no replay after a miss";
            EXPECT_NEAR(left, 1.0f, 3.0f / 60.0f);
        }
        lane->StopAllRoutines();
    }
}
TEST_F(RollStates, TheFrontBoardStartsOverOnlyForAFullRackInTheLastFrame)
{
    // Only a last frame with every pin standing gives a reset. One pin down, or the same full rack
    // in frame 4, gives the next roll instead.
    struct Case
    {
        Mode mode;
        bool lastFrame, pinDown;
        std::string front;
    } cases[] = {{Mode::PVP, true, false, "reset"},
                 {Mode::PVP, true, true, "next roll"},
                 {Mode::PVP, false, false, "next roll"},
                 {Mode::STRIKE, true, false, "reset"},
                 {Mode::SPARE, false, true, "next roll"}};
    lane->SetLaneActive(true);
    ZorvoPinManager* pins = lane->GetPinManager();
    for (const Case& c : cases)
    {
        pins->ClearPin();
        pins->SetupPinIfNeed();
        if (c.pinDown)
        {
            // Pin 0 is laid on its side and taken through CompleteDeadPin before the state runs,
            // so the rack is no longer full when the board is chosen.
            pins->GetPin(0)->GetSceneObject().GetTransform().SetRotation(
                glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
            pins->CompleteDeadPin();
        }
        lane->SetTotalFrame(10);
        // Frames count from 1, so 10 of 10 is the last and 4 stands for a frame in the middle.
        lane->pvpCurrentFrame = c.lastFrame ? 10 : 4;
        trace->front.clear();
        lane->flagPVP.reset(); // the turn message is in
        Run(c.mode, S::PREFARE_ROLL);
        // 45 ticks are three quarters of a second at normal time.
        Step(45); // the networked pause before the spawn
        EXPECT_EQ(StateTrace::Join(trace->front), c.front)
            << EnumName(c.mode) << (c.lastFrame ? " last frame" : " frame 4")
            << (c.pinDown ? ", a pin down" : "");
        lane->StopAllRoutines();
    }
}
TEST_F(RollStates, ThePlayerWhoBowlsSecondIsToldWhatWins)
{
    // The notice needs slot 1, the local player's turn, and either the last frame or a death
    // match. Slot 0 hears nothing even in its last frame, and slot 1 hears nothing while the rival
    // bowls.
    struct Case
    {
        int slot;
        bool lastFrame, localTurn, secondBall, deathMatch;
        std::string notice;
    } cases[] = {
        {1, true, true, false, false, "first ball"}, {1, true, true, true, false, "second ball 10"},
        {1, false, true, false, false, ""},          {1, false, true, true, true, "first ball"},
        {1, true, false, false, false, ""},          {0, true, true, false, false, ""},
        {0, false, true, false, true, ""},
    };
    ZorvoPinManager* pins = lane->GetPinManager();
    // One rack serves all cases, since none of them knocks a pin down.
    pins->SetupPinIfNeed();
    for (const Case& c : cases)
    {
        lane->IsDeathMatchMode = c.deathMatch;
        lane->pvpLocalTurn = c.slot;
        lane->SetTotalFrame(10);
        lane->pvpCurrentFrame = c.lastFrame ? 10 : 4;
        // The reset has to come before LOCAL_TURN is set, because it wipes all the flags together.
        lane->flagPVP.reset();
        lane->SetPVPFlag(Flag::LOCAL_TURN, c.localTurn);
        lane->m_eCurSequence = c.secondBall ? eBALL_SEQUENCE::SECOND : eBALL_SEQUENCE::FIRST;
        trace->notices.clear();
        Run(Mode::PVP, S::PREFARE_ROLL);
        Step(45);
        EXPECT_EQ(StateTrace::Join(trace->notices), c.notice)
            << "slot " << c.slot << (c.lastFrame ? " last frame" : " frame 4")
            << (c.localTurn ? " local" : " rival") << (c.secondBall ? " second ball" : " first ball")
            << (c.deathMatch ? " death match" : "");
        lane->StopAllRoutines();
    }
    // The last case leaves the death match on, so it is switched off again by hand.
    lane->IsDeathMatchMode = false;
}
TEST_F(RollStates, APvpGameEndsOnItsResultScreenAfterTheBannerOfADraw)
{
    struct Case
    {
        ZorvoGameResult result;
        bool deathMatch;
        std::string sent;
        // The banner of a draw puts the result screen back by 5 seconds, from 0.5 to 5.5. A death
        // match shows no result screen, though a draw still gets its banner.
        float resultAfter; // s from END_GAME to the result screen; < 0: none
    } cases[] = {{ZorvoGameResult::WIN, false, "ui 5", 0.5f},
                 {ZorvoGameResult::DRAW, false, "gameover DRAW ui 5", 5.5f},
                 {ZorvoGameResult::LOSE, true, "", -1.0f},
                 {ZorvoGameResult::DRAW, true, "gameover DRAW", -1.0f}};
    for (const Case& c : cases)
    {
        trace->sent.clear();
        lane->IsDeathMatchMode = c.deathMatch;
        lane->gameResult = c.result;
        Run(Mode::PVP, S::END_GAME);
        const float start = Runtime::Current().GetClock().GetTime();
        float shown = -1.0f;
        // Runs all 420 ticks, 7 seconds, even after the screen has appeared. That reaches past the
        // latest expected time of 5.5 and lets the comparison below catch a message sent too many
        // or too late.
        for (int i = 0; i < 420; ++i)
        {
            Step(1);
            // Keeps only the first sighting. The empty check has to come before back, which may
            // not be called on an empty list.
            if (shown < 0.0f && !trace->sent.empty() && trace->sent.back() == "ui 5")
                shown = Runtime::Current().GetClock().GetTime() - start;
        }
        const std::string what = std::string(EnumName(c.result)) + (c.deathMatch ? " in a death match" : "");
        EXPECT_EQ(StateTrace::Join(trace->sent), c.sent) << what;
        if (c.resultAfter >= 0.0f)
        {
            EXPECT_NEAR(shown, c.resultAfter, 2.5f / 60.0f) << what;
        }
        EXPECT_EQ(lane->GetState(), S::END_GAME) << what << ": held until the game is taken down";
        lane->StopAllRoutines();
    }
    lane->IsDeathMatchMode = false;
}
} // namespace
} // namespace zorvo::test
