// A training game through the game master on a headless host: the player takes the ball, pulls it
// back, lets go; the ball rolls, the pins fall and the frame is scored.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "game/host/GameHost.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/match/MatchLobby.h"
#include "game/match/ZorvoFrameManager.h"
#include "game/match/ZorvoGameMaster.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/ZorvoShootArrow.h"
#include "tests/game/match/StateTrace.h"

#include "tests/support/TenPinSheet.h"

#include <gtest/gtest.h>

namespace zorvo
{
namespace
{
constexpr double kFrame = 1.0 / 60.0;
using S = ZorvoLaneMaster::State;

// One throw through the pointer from CONTROL_READY: down on the waiting ball, a steady pull, let
// go as the arrow crosses the centre. False when a step did not happen.
bool Throw(GameHost& host, ZorvoLaneMaster& lane)
{
    const ZorvoBall* ball = lane.scriptBall.Get();
    const render::Camera* camera = render::Camera::GetMain();
    if (ball == nullptr || camera == nullptr)
        return false;
    const glm::vec3 onBall = camera->WorldToScreenPoint(ball->GetPosition());
    const float pull = render::Camera::GetScreenSize().y * 0.25f;
    input::ScriptedInput& script = *host.GetScriptedInput();
    const uint64_t f = host.GetRuntime().GetClock().GetFrameCount() + 1;
    script.Down(f, {onBall.x, onBall.y});
    constexpr int steps = 30;
    for (int i = 1; i <= steps; ++i)
        script.Move(f + static_cast<uint64_t>(i),
                    {onBall.x, onBall.y - pull * static_cast<float>(i) / steps});
    host.RunFrames(steps + 10, kFrame);
    if (lane.GetState() != S::CONTROL_SPIN)
        return false;
    for (int i = 0; i < 600 && lane.GetArrow()->AngleBetweenArrow() > 0.6f; ++i)
        host.RunFrames(1, kFrame);
    script.Up(host.GetRuntime().GetClock().GetFrameCount() + 1, {onBall.x, onBall.y - pull});
    host.RunFrames(2, kFrame);
    return true;
}

TEST(TrainingThrow, AWholeTrainingGameRunsTenFramesToTheResultScreen)
{
    GameHost host;
    test::StateTrace* trace = test::StateTrace::Make();
    ZorvoGameMaster* master = MatchLobby::StartTraining();
    ZorvoLaneMaster* lane = master->arrayGM[0].Get();
    int throws = 0;
    std::vector<float> frameBanners; // how long each frame's preparation (its banner) lasted
    float frameShown = -1.0f;
    for (int frame = 0; frame < 40000 && lane->GetState() != S::END_GAME; ++frame)
    {
        host.RunFrames(1, kFrame);
        const float now = host.GetRuntime().GetClock().GetTime();
        if (lane->GetState() == S::PREFARE_FRAME && frameShown < 0.0f)
            frameShown = now;
        else if (lane->GetState() != S::PREFARE_FRAME && frameShown >= 0.0f)
        {
            frameBanners.push_back(now - frameShown);
            frameShown = -1.0f;
        }
        if (lane->GetState() == S::CONTROL_READY)
        {
            host.RunFrames(5, kFrame);
            ASSERT_TRUE(Throw(host, *lane)) << "throw " << throws + 1;
            ++throws;
        }
    }
    ASSERT_EQ(lane->GetState(), S::END_GAME);
    const ZorvoFrameManager* sheet = lane->GetFrameManager();
    EXPECT_TRUE(sheet->IsLastFrame());
    EXPECT_GE(throws, 11);
    EXPECT_LE(throws, 21);
    const auto* score = sheet->GetScoreFromTurn(0);
    ASSERT_NE(score, nullptr);
    int previous = 0;
    for (int f = 1; f <= 10; ++f)
    {
        const auto* frame = score->GetFrame(f);
        ASSERT_NE(frame, nullptr) << "frame " << f;
        EXPECT_GE(frame->scoreCurrent, previous) << "frame " << f << " is settled and running";
        previous = frame->scoreCurrent;
    }
    EXPECT_GT(previous, 0);
    // The sheet, the tenth frame's marks included, is what a score sheet kept by hand says.
    std::vector<int> rolls;
    std::vector<std::string> marks;
    for (int f = 1; f <= 10; ++f)
        for (size_t r = 0; r < 3; ++r)
            if (const int dead = score->GetFrame(f)->arrayDead[r]; dead >= 0)
            {
                rolls.push_back(dead);
                const std::string mark =
                    ZorvoFrameManager::MarkText(score->GetFrame(f)->arrayResult[r], dead);
                marks.push_back(mark == "-" ? "0" : mark); // a gutter ball is a zero on paper
            }
    const test::TenPinSheet sheetByHand = test::TenPinSheet::Of(rolls, 10);
    EXPECT_EQ(marks, sheetByHand.marks);
    EXPECT_EQ(previous, sheetByHand.total);
    // Each frame's banner stands 2 s before the turn (the state's first tick and the tick or two by
    // which each look here lags come on top).
    ASSERT_EQ(frameBanners.size(), 10u);
    for (const float shown : frameBanners)
        EXPECT_NEAR(shown, 2.0f + 2.5f / 60.0f, 1.5f / 60.0f);

    // The state events the display follows, roll by roll as the sheet counts them.
    const std::string roll = "+PREFARE_ROLL -PREFARE_ROLL +CONTROL_READY -CONTROL_READY +CONTROL_MOVE "
                             "-CONTROL_MOVE +CONTROL_SPIN -CONTROL_SPIN +ROLL -ROLL +HIT -HIT +RESULT "
                             "+REPLAY -RESULT +ROLL_FINISH -REPLAY +END_ROLL -ROLL_FINISH";
    std::string expected = "+NONE -NONE +PREFARE_FRAME -PREFARE_FRAME";
    for (int f = 1; f <= 10; ++f)
    {
        for (int dead : score->GetFrame(f)->arrayDead)
            if (dead >= 0)
                expected += " " + roll;
        expected += " +END_TURN -END_ROLL +END_FRAME -END_TURN";
        expected += f < 10 ? " +PREFARE_FRAME -PREFARE_FRAME" : " +END_GAME";
    }
    EXPECT_EQ(test::StateTrace::Join(trace->events), expected);
    // The result screen 4 s after the last frame.
    const float end = host.GetRuntime().GetClock().GetTime();
    for (int i = 0; i < 600 && trace->sent.back() != "ui 5"; ++i)
        host.RunFrames(1, kFrame);
    ASSERT_EQ(trace->sent.back(), "ui 5");
    EXPECT_NEAR(host.GetRuntime().GetClock().GetTime() - end, 4.0f, 1.5f / 60.0f);
}

TEST(TrainingThrow, OneThrowThroughThePointerFellsPinsAndScoresTheFrame)
{
    GameHost host;
    ZorvoGameMaster* master = MatchLobby::StartTraining();
    ZorvoLaneMaster* lane = master->arrayGM[0].Get();
    ASSERT_NE(lane, nullptr);

    int frames = 0;
    while (lane->GetState() != ZorvoLaneMaster::State::CONTROL_READY && frames++ < 600)
        host.RunFrames(1, kFrame);
    ASSERT_EQ(lane->GetState(), ZorvoLaneMaster::State::CONTROL_READY) << "the lane is ready to aim";
    EXPECT_EQ(lane->modeGame, ZorvoLaneMaster::Mode::TRAIN);
    EXPECT_FLOAT_EQ(master->loadingProgress, 1.0f);
    ZorvoBall* ball = lane->scriptBall.Get();
    ASSERT_NE(ball, nullptr);
    host.RunFrames(5, kFrame);

    // Down on the ball, a short drag down takes it into the pull, further down is full power.
    const render::Camera* camera = render::Camera::GetMain();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 onBall = camera->WorldToScreenPoint(ball->GetPosition());
    const float h = render::Camera::GetScreenSize().y;
    input::ScriptedInput& script = *host.GetScriptedInput();
    uint64_t f = host.GetRuntime().GetClock().GetFrameCount() + 1;
    script.Down(f, {onBall.x, onBall.y});
    const int steps = 30;
    for (int i = 1; i <= steps; ++i)
        script.Move(f + static_cast<uint64_t>(i),
                    {onBall.x, onBall.y - h * 0.25f * static_cast<float>(i) / steps});
    host.RunFrames(steps + 10, kFrame);
    ASSERT_EQ(lane->GetState(), ZorvoLaneMaster::State::CONTROL_SPIN) << "the pull reached the spin state";
    // Let go as the swinging arrow crosses the centre line.
    const ZorvoShootArrow* arrow = lane->GetArrow();
    frames = 0;
    while (arrow->AngleBetweenArrow() > 0.6f && frames++ < 600)
        host.RunFrames(1, kFrame);
    script.Up(host.GetRuntime().GetClock().GetFrameCount() + 1, {onBall.x, onBall.y - h * 0.25f});

    ZorvoFrameManager* sheet = lane->GetFrameManager();
    frames = 0;
    while (sheet->GetCurrentRollCount(0) < 1 && frames++ < 1500)
        host.RunFrames(1, kFrame);
    ASSERT_EQ(sheet->GetCurrentRollCount(0), 1) << "the roll was scored";
    const auto* frame = sheet->GetScoreFromTurn(0)->GetFrame(1);
    ASSERT_NE(frame, nullptr);
    EXPECT_GT(frame->arrayDead[0], 0) << "pins fell";
    EXPECT_GT(lane->GetPinManager()->CountDeadAll(), 0);
}
} // namespace
} // namespace zorvo
