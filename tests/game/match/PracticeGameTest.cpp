// The practice game against the computer rival on a headless lane: the state events the display
// follows, the turn clock running out into a 0 roll, and the rival bowling its turns in between.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"
#include "game/lane/LanePhysics.h"
#include "game/match/ZorvoFrameManager.h"
#include "game/match/ZorvoPlayerAI.h"
#include "game/match/ZorvoRollRecord.h"
#include "game/match/ZorvoShootArrow.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/game/match/StateTrace.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace zorvo::test
{
using S = ZorvoLaneMaster::State;

namespace
{
std::string Join(const std::vector<std::string>& v, size_t from = 0)
{
    return StateTrace::Join(v, from);
}

class PracticeGame : public MatchTest
{
protected:
    void Start(float turnTime)
    {
        ZorvoRollRecord::Seed(5);
        ZorvoPlayerAI::Random().seed(5);
        trace = StateTrace::Make();
        lane->turnTimeOverride = turnTime;
        lane->PlayModePvsAI();
        Step(2);
        WyEventListener::Broadcast("EVENT_LOAD_CLUB_DONE");
    }
    StateTrace* trace = nullptr;
};

TEST_F(PracticeGame, ALeftAloneTurnTimesOutTwiceIntoZeroRollsThenTheRivalBowls)
{
    Start(1.0f);
    ASSERT_TRUE(RunUntil(S::CONTROL_READY, 2000));
    ZorvoFrameManager* sheet = lane->GetFrameManager();
    ASSERT_EQ(lane->turnCurrent, 0);
    // The player never touches the ball: each roll's clock runs out.
    ASSERT_TRUE(RunUntil(S::PREFARE_TURN, 2000));
    EXPECT_EQ(sheet->GetScoreFromTurn(0)->GetFrame(1)->arrayDead[0], 0) << "a time-over is a 0 roll";
    EXPECT_EQ(sheet->GetScoreFromTurn(0)->GetFrame(1)->arrayDead[1], 0);
    const std::string player =
        "-NONE +PREFARE_FRAME -PREFARE_FRAME +PREFARE_ROLL -PREFARE_ROLL +CONTROL_READY -CONTROL_READY "
        "+TIME_OVER -CONTROL_READY +END_ROLL -TIME_OVER +PREFARE_ROLL -PREFARE_ROLL +CONTROL_READY "
        "-CONTROL_READY +TIME_OVER -CONTROL_READY +END_ROLL -TIME_OVER +END_TURN -END_ROLL -END_TURN";
    EXPECT_EQ(Join(trace->events), player);
    EXPECT_EQ(Join(trace->timer), "start 0 end over end start 0 end over end");

    // The rival's turn: it aims by itself, releases and the physics scores its roll.
    const size_t mark = trace->events.size();
    lane->turnTimeOverride = 0.0f; // the stage's turn time: the rival needs several seconds
    ASSERT_TRUE(RunUntil(S::ROLL, 3000))
        << EnumName(lane->GetState()) << " " << Join(trace->events, mark) << " "
        << (lane->ActivePlayer() ? EnumName(lane->ActivePlayer()->GetState()) : "none");
    EXPECT_EQ(lane->turnCurrent, 1);
    EXPECT_EQ(Join(trace->events, mark),
              "+PREFARE_ROLL -PREFARE_ROLL +CONTROL_READY -CONTROL_READY +CONTROL_MOVE "
              "-CONTROL_MOVE +CONTROL_SPIN");
    ASSERT_TRUE(RunUntil(S::END_ROLL, 3000));
    EXPECT_GE(sheet->GetScoreFromTurn(1)->GetFrame(1)->arrayDead[0], 0) << "the rival's roll is scored";
    // The whole roll as the display follows it: every state left as it is entered (what follows the
    // roll depends on the pins it felled).
    Step(2);
    const std::string roll =
        "+PREFARE_ROLL -PREFARE_ROLL +CONTROL_READY -CONTROL_READY +CONTROL_MOVE -CONTROL_MOVE "
        "+CONTROL_SPIN -CONTROL_SPIN +ROLL -ROLL +HIT -HIT +RESULT +REPLAY -RESULT +ROLL_FINISH "
        "-REPLAY +END_ROLL -ROLL_FINISH";
    EXPECT_EQ(Join(trace->events, mark).substr(0, roll.size()), roll);
}

TEST_F(PracticeGame, StartsWithoutTheLastOnlineGamesResults)
{
    // What an online 1-vs-1 left behind: its records, outcome and totals.
    ZorvoSocket::GamePlayResult won;
    won.result = "win";
    won.star_add = 20;
    won.coin_add = 10000;
    won.totalscore = 21;
    data->gameResultMine = won;
    data->gameResultRival = won;
    data->gameResult = eGAME_RESULT::LOSE;
    data->scoreMine = 21;
    data->scoreRival = 38;
    data->BonusScoreRival = 5;
    Start(1.0f);
    ASSERT_TRUE(RunUntil(S::CONTROL_READY, 2000));
    EXPECT_FALSE(data->gameResultMine.has_value()) << "the practice game's end must not show them";
    EXPECT_FALSE(data->gameResultRival.has_value());
    EXPECT_EQ(data->gameResult, eGAME_RESULT::WIN);
    EXPECT_EQ(data->scoreMine, 0);
    EXPECT_EQ(data->scoreRival, 0);
    EXPECT_EQ(data->BonusScoreRival, 0u);
}

TEST_F(PracticeGame, TurnsAlternateFrameByFrameAndTheRivalKnocksPinsDown)
{
    Start(1.0f);
    ZorvoFrameManager* sheet = lane->GetFrameManager();
    std::vector<int> turns;
    for (int i = 0; i < 60000 && sheet->GetCurrentFrame() < 4; ++i)
    {
        Step(1);
        if (lane->GetState() == S::PREFARE_TURN && (turns.empty() || turns.back() != lane->turnCurrent))
        {
            turns.push_back(lane->turnCurrent);
            // The player's turns run out in 1 s; the rival gets the stage's turn time.
            lane->turnTimeOverride = lane->turnCurrent == 0 ? 1.0f : 0.0f;
        }
    }
    ASSERT_GE(sheet->GetCurrentFrame(), 4);
    EXPECT_EQ(std::vector<int>(turns.begin(), turns.begin() + 6), (std::vector<int>{0, 1, 0, 1, 0, 1}));
    int rivalPins = 0;
    for (int f = 1; f <= 3; ++f)
    {
        const auto* frame = sheet->GetScoreFromTurn(1)->GetFrame(f);
        ASSERT_NE(frame, nullptr) << "frame " << f;
        rivalPins += std::max(frame->arrayDead[0], 0) + std::max(frame->arrayDead[1], 0);
        EXPECT_EQ(sheet->GetScoreFromTurn(0)->GetFrame(f)->scoreCurrent, 0)
            << "the idle player scores nothing";
    }
    EXPECT_GT(rivalPins, 10) << "the recorded throws hit the pins";
}
// The rival's delays, drawn from its seeded source in this order: the pause after the slide, the two
// sweep lengths, the pause after the sweep.
struct RivalDelays
{
    float afterSlide, dz, dx, afterSweep;
    static RivalDelays Drawn(unsigned seed)
    {
        std::mt19937 same(seed);
        const auto draw = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(same); };
        RivalDelays d{};
        d.afterSlide = draw(0.5f, 2.0f);
        d.dz = draw(1.5f, 3.0f);
        d.dx = draw(1.5f, 3.0f);
        d.afterSweep = draw(0.5f, 1.0f);
        return d;
    }
    // The first seed whose pause after the sweep lies in the lowest (or the highest) quarter of its
    // range: moving either bound (0.5 s, 1 s) by a tenth of a second then moves it by more than a tick.
    static unsigned SeedNearEnd(bool high)
    {
        for (unsigned seed = 1; seed < 1000; ++seed)
        {
            const float share = (Drawn(seed).afterSweep - 0.5f) / 0.5f;
            if (high ? share > 0.75f : share < 0.25f)
                return seed;
        }
        return 0;
    }
};

class PracticeGameRival : public PracticeGame, public ::testing::WithParamInterface<bool>
{
};

TEST_P(PracticeGameRival, TheRivalTakesItsReadySlideSweepAndPauseTimes)
{
    const unsigned seed = RivalDelays::SeedNearEnd(GetParam());
    ASSERT_NE(seed, 0u);
    Start(1.0f); // the player's turns run out in a second
    ZorvoPlayerAI* rival = nullptr;
    for (int i = 0; i < 6000 && rival == nullptr; ++i)
    {
        Step(1);
        rival = lane->turnCurrent == 1 ? dynamic_cast<ZorvoPlayerAI*>(lane->ActivePlayer()) : nullptr;
    }
    ASSERT_NE(rival, nullptr);
    lane->turnTimeOverride = 0.0f; // the stage's turn time: the rival needs several seconds
    // No arrow to turn: the rival releases right after its pause.
    SceneObject::Destroy(lane->GetArrow());
    ZorvoPlayerAI::Random().seed(seed);
    Step(1);
    const RivalDelays d = RivalDelays::Drawn(seed);
    using PS = ZorvoPlayer::State;
    std::map<PS, float> entered;
    PS last = rival->GetState();
    for (int i = 0; i < 3000 && last != PS::WAIT; ++i)
    {
        Step(1);
        const float now = Runtime::Current().GetClock().GetTime();
        if (rival->GetState() != last)
            entered.emplace(last = rival->GetState(), now);
    }
    ASSERT_EQ(entered.count(PS::CONTROL_READY) + entered.count(PS::CONTROL_MOVE) +
                  entered.count(PS::CONTROL_SPIN) + entered.count(PS::WAIT),
              4u);
    const float tick = 2.5f / 60.0f;
    EXPECT_NEAR(entered[PS::CONTROL_MOVE] - entered[PS::CONTROL_READY], 1.0f, tick) << "the ready delay";
    EXPECT_NEAR(entered[PS::CONTROL_SPIN] - entered[PS::CONTROL_MOVE], 1.0f + d.afterSlide, tick)
        << "the 1 s slide and the pause after it";
    EXPECT_NEAR(entered[PS::WAIT] - entered[PS::CONTROL_SPIN], std::max(d.dz, d.dx) + d.afterSweep, tick)
        << "the sweep and the pause after it";
}
INSTANTIATE_TEST_SUITE_P(PauseNearEitherEnd, PracticeGameRival, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p)
                         { return p.param ? "LongPause" : "ShortPause"; });

TEST_F(PracticeGame, TheTurnClockRunsOutAtTheFirstTickPastTheTurnTime)
{
    trace = StateTrace::Make();
    lane->turnTimeOverride = 10.0f;
    lane->StartRoutine(std::string_view("RoutineTimeCheck"));
    int ticks = 0;
    while (!lane->isTimeout && ticks < 1000)
    {
        Step(1);
        ++ticks;
    }
    ASSERT_TRUE(lane->isTimeout);
    ASSERT_GE(trace->updates.size(), 2u);
    EXPECT_FLOAT_EQ(trace->updates.front(), 10.0f) << "the whole turn time first";
    EXPECT_LT(trace->updates.back(), 0.0f) << "the tick that times out is past the limit";
    EXPECT_GT(trace->updates.back(), -1.0f / 60.0f - 1e-4f) << "by less than one tick";
    EXPECT_GE(trace->updates[trace->updates.size() - 2], 0.0f) << "the tick before is not";
    EXPECT_EQ(Join(trace->timer), "start 0 end over");
}

TEST_F(PracticeGame, ATrainingTimeOverScoresAZeroRollAndPutsAutomaticPhysicsBack)
{
    trace = StateTrace::Make();
    lane->PlayModeTraining();
    Step(2);
    WyEventListener::Broadcast("EVENT_LOAD_CLUB_DONE");
    ASSERT_TRUE(RunUntil(S::CONTROL_READY, 2000));
    LanePhysics::Current()->SetAutoSimulation(false); // as aiming leaves it
    lane->isTimeout = true;
    ASSERT_TRUE(RunUntil(S::END_ROLL, 600));
    EXPECT_TRUE(LanePhysics::Current()->AutoSimulation());
    EXPECT_EQ(lane->GetFrameManager()->GetScoreFromTurn(0)->GetFrame(1)->arrayDead[0], 0);
    const std::string tail = "+CONTROL_READY -CONTROL_READY +TIME_OVER -CONTROL_READY +END_ROLL";
    EXPECT_EQ(Join(trace->events).substr(Join(trace->events).size() - tail.size()), tail);
}
} // namespace
} // namespace zorvo::test
