// The guided first game on a headless lane, with the tutorial's step played by the test: the frame
// banners, tutorial jumps and analytics names by step, the result, and a wrong release's reset.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"
#include "game/match/ZorvoPlayerAI.h"
#include "game/match/ZorvoRollRecord.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/game/match/StateTrace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvo::test
{
namespace
{
using S = ZorvoLaneMaster::State;
using L = ZorvoLaneMaster;

class TutorialGame : public MatchTest
{
protected:
    void SetUp() override
    {
        MatchTest::SetUp();
        step = L::kTutorialStart;
        analytics.clear();
        L::tutorial.step = [this] { return step; };
        L::tutorial.analytics = [this](std::string_view e, std::string_view a)
        { analytics.push_back(std::string(e) + "/" + std::string(a)); };
        trace = StateTrace::Make();
    }
    void TearDown() override
    {
        L::tutorial = {};
        MatchTest::TearDown();
    }
    // The tutorial game with the computer rival's bowler in the player's place (it aims alone).
    void StartWithBowler()
    {
        ZorvoRollRecord::Seed(4);
        ZorvoPlayerAI::Random().seed(4);
        lane->PlayModeTutorial();
        SceneObject::Destroy(lane->dicPlayer[0].Get());
        auto* bowler = lane->GetSceneObject().AddComponent<ZorvoPlayerAI>();
        bowler->type = ZorvoPlayer::Type::TUTORIAL;
        lane->dicPlayer[0] = bowler;
        Step(2);
        WyEventListener::Broadcast("EVENT_LOAD_CLUB_DONE");
    }
    int step = 0;
    std::vector<std::string> analytics;
    StateTrace* trace = nullptr;
};

TEST_F(TutorialGame, TheFrameBannerAndAnalyticsFollowTheTutorialsStep)
{
    struct Case
    {
        int frameCurrent, step;
        std::string sent; // what the frame raises of note
        std::string analytics;
        int frameAfter;
    } cases[] = {
        {0, L::kTutorialStart, "frame 1 tutorial 1", "Ev_Tutorial_2/Tutorial_01_adj", 1},
        {1, L::kTutorialPullShoot, "frame 2", "Ev_Tutorial_5/Tutorial_05_adj", 2},
        {1, 2, "", "", 1},
        {2, L::kTutorialPullShoot, "", "", 2},
    };
    lane->StopRoutine(std::string_view("NONE_STATE")); // the frame routine is driven alone
    lane->SetGameMode(ZorvoLaneMode::TUTORIAL);
    for (const Case& c : cases)
    {
        trace->sent.clear();
        analytics.clear();
        L::FrameCurrent = c.frameCurrent;
        step = c.step;
        lane->SetNextState(S::PREFARE_FRAME);
        lane->StartRoutine(std::string_view("PREFARE_FRAME_STATE_TUTORIAL"));
        Step(150); // past the first frame's 2 s pause
        const std::string what =
            "frame " + std::to_string(c.frameCurrent) + " step " + std::to_string(c.step);
        EXPECT_EQ(StateTrace::Join(trace->sent), c.sent) << what;
        EXPECT_EQ(StateTrace::Join(analytics), c.analytics) << what;
        EXPECT_EQ(L::FrameCurrent, c.frameAfter) << what;
        lane->StopAllRoutines();
    }
}

TEST_F(TutorialGame, ThreeGuidedThrowsEndOnTheTutorialsResult)
{
    // The tutorial moves on as the lane asks it to, and after each throw as it judges it.
    StartWithBowler();
    std::vector<int> stepsAtThrows;
    int throws = 0;
    for (int i = 0; i < 20000 && lane->GetState() != S::IDLE; ++i)
    {
        if (step == L::kTutorialStart &&
            StateTrace::Join(trace->sent).find("tutorial 1") != std::string::npos)
            step = L::kTutorialPullShow;
        const bool endOfThrow = lane->GetState() == S::END_ROLL;
        Step(1);
        if (!endOfThrow && lane->GetState() == S::END_ROLL)
        {
            ++throws;
            stepsAtThrows.push_back(step);
            step = throws == 1 ? 2 : throws == 2 ? L::kTutorialPullShoot : 11; // retry, then the next lessons
        }
        if (StateTrace::Join(trace->sent).find("ui 5") != std::string::npos)
            step = L::kTutorialEnd;
    }
    ASSERT_EQ(lane->GetState(), S::IDLE) << StateTrace::Join(trace->events);
    EXPECT_EQ(throws, 3);
    EXPECT_EQ(stepsAtThrows, (std::vector<int>{L::kTutorialPullShow, 2, L::kTutorialPullShoot}));
    EXPECT_EQ(StateTrace::Join(trace->sent), "play init frame 1 tutorial 1 frame 2 tutorial 14 ui 5");
    // Every state is left as it is entered, in the tutorial's order (the display follows these).
    const std::string roll = "+PREFARE_ROLL -PREFARE_ROLL +CONTROL_READY -CONTROL_READY +CONTROL_MOVE "
                             "-CONTROL_MOVE +CONTROL_SPIN -CONTROL_SPIN +ROLL -ROLL +HIT -HIT +RESULT "
                             "+REPLAY -RESULT +ROLL_FINISH -REPLAY +END_ROLL -ROLL_FINISH +END_TURN "
                             "-END_ROLL +END_FRAME -END_TURN";
    EXPECT_EQ(StateTrace::Join(trace->events),
              "-NONE +PREFARE_FRAME -PREFARE_FRAME " + roll + " +PREFARE_FRAME -PREFARE_FRAME " + roll +
                  " +PREFARE_FRAME -PREFARE_FRAME " + roll + " +END_GAME -END_FRAME +IDLE");
    EXPECT_EQ(StateTrace::Join(analytics), "Ev_Tutorial_2/Tutorial_01_adj Ev_Tutorial_5/Tutorial_05_adj");
    EXPECT_TRUE(lane->dicPlayer.empty());
}

TEST_F(TutorialGame, AWrongReleaseRestsTheBowlerASecondLaterAndEndsTheRoll)
{
    lane->PlayModeTutorial(); // the touch bowler: it waits in CONTROL_READY
    Step(2);
    WyEventListener::Broadcast("EVENT_LOAD_CLUB_DONE");
    ASSERT_TRUE(RunUntil(S::CONTROL_READY, 2000));
    Step(5);
    const size_t mark = trace->events.size();
    WyEventListener::Broadcast("EVENT_TUTORIAL_WRONG_RELEASE", {0});
    Step(55);
    EXPECT_EQ(lane->GetState(), S::CONTROL_READY) << "not before the second";
    ASSERT_TRUE(RunUntil(S::END_ROLL, 60));
    EXPECT_EQ(lane->ActivePlayer()->GetState(), ZorvoPlayer::State::IDLE);
    Step(30);
    // The reset's own exit event, then the aiming state's as it hands over.
    EXPECT_EQ(StateTrace::Join(trace->events, mark).substr(0, 38), "-PREFARE_ROLL -CONTROL_READY +END_ROLL");
}
} // namespace
} // namespace zorvo::test
