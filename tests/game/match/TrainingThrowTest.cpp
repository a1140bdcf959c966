// A training game through the game master on a headless host: the player takes the ball, pulls it
// back, lets go; the ball rolls, the pins fall and the frame is scored.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "game/host/GameHost.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/lane/view/ZorvoSimmulateBall.h"
#include "game/match/MatchLobby.h"
#include "game/match/ZorvoFrameManager.h"
#include "game/match/ZorvoGameMaster.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/ZorvoPlayer.h"
#include "game/match/ZorvoShootArrow.h"
#include "tests/game/match/StateTrace.h"

#include "tests/support/TenPinSheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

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

namespace zorvo
{
namespace
{
constexpr float kHeadPinZ = 18.288f; // m from the foul line
constexpr float kPocketX = 0.06f;    // between the head pin and the 3 pin
constexpr float kPull = 0.4f;        // of the screen's height: nearly full power

// Where the aiming guide says the ball crosses the head pin's line, from the lane's centre: its
// last two points carried on (the guide stops short of the pins), or nothing without a guide.
std::optional<float> GuideCrossing(const ZorvoSimmulateBall& guide, float laneX)
{
    const std::vector<glm::vec3>& p = guide.listSimPosition;
    if (p.size() < 2)
        return std::nullopt;
    const glm::vec3 a = p[p.size() - 2], b = p.back();
    if (b.z - a.z < 1e-3f)
        return std::nullopt;
    return b.x + (b.x - a.x) * (kHeadPinZ - b.z) / (b.z - a.z) - laneX;
}

struct Aimed
{
    float guide = 0.0f; // where the guide said the ball would cross the head pin's line
    float ball = 0.0f;  // where it did
};

// A first ball as a new player learns to throw it through the pointer with the guide's help: the
// ball carried `shift` m sideways from where it waits, pulled straight back, and let go as the
// arrow lies on the exact shot. Nothing when a step did not happen.
std::optional<Aimed> AimedThrow(GameHost& host, ZorvoLaneMaster& lane, float shift)
{
    const ZorvoBall* ball = lane.scriptBall.Get();
    const ZorvoPlayer* bowler = lane.ActivePlayer();
    const render::Camera* camera = render::Camera::GetMain();
    const ZorvoSimmulateBall* guide = lane.GetSceneObject().GetComponent<ZorvoSimmulateBall>();
    if (ball == nullptr || bowler == nullptr || camera == nullptr || guide == nullptr)
        return std::nullopt;
    const float from = ball->GetPosition().x, target = from + shift;
    const glm::vec3 onBall = camera->WorldToScreenPoint(ball->GetPosition());
    input::ScriptedInput& script = *host.GetScriptedInput();
    const auto next = [&host] { return host.GetRuntime().GetClock().GetFrameCount() + 1; };
    // Carry the ball sideways, watching where it is held: a first nudge tells how far it goes for
    // the pointer's move, then a few corrections.
    float x = onBall.x;
    const auto moveTo = [&](float to)
    {
        const uint64_t f = next();
        constexpr int steps = 10;
        for (int i = 1; i <= steps; ++i)
            script.Move(f + static_cast<uint64_t>(i),
                        {x + (to - x) * static_cast<float>(i) / steps, onBall.y});
        host.RunFrames(steps + 2, kFrame);
        x = to;
    };
    script.Down(next(), {x, onBall.y});
    host.RunFrames(2, kFrame);
    constexpr float nudge = 20.0f; // pixels
    moveTo(x + nudge);
    const float perPixel = (bowler->GetBallPosition().x - from) / nudge;
    for (int i = 0; i < 4 && std::fabs(perPixel) > 1e-6f; ++i)
        moveTo(x + (target - bowler->GetBallPosition().x) / perPixel);
    // Pull straight back.
    const float pull = render::Camera::GetScreenSize().y * kPull;
    const uint64_t f = next();
    constexpr int pullSteps = 30;
    for (int i = 1; i <= pullSteps; ++i)
        script.Move(f + static_cast<uint64_t>(i), {x, onBall.y - pull * static_cast<float>(i) / pullSteps});
    host.RunFrames(pullSteps + 10, kFrame);
    if (lane.GetState() != S::CONTROL_SPIN)
        return std::nullopt;
    // Read the guide once a run of it is whole, then let go as the arrow crosses the centre.
    const SceneObject* root = lane.laneRoot.Get();
    const float laneX = root ? root->GetTransform().GetPosition().x : 0.0f;
    const int runs = guide->FinishedRuns();
    for (int i = 0; i < 600 && guide->FinishedRuns() == runs; ++i)
        host.RunFrames(1, kFrame);
    const std::optional<float> crossing = GuideCrossing(*guide, laneX);
    // The guide shows the exact shot: let go while the swinging arrow lies on it.
    const ZorvoShootArrow& arrow = *lane.GetArrow();
    for (int i = 0; i < 600 && arrow.AngleBetweenArrow() > 0.5f * arrow.ExactAngle(); ++i)
        host.RunFrames(1, kFrame);
    script.Up(next(), {x, onBall.y - pull});
    if (!crossing)
        return std::nullopt;
    // Follow the ball to the head pin's line.
    glm::vec3 before = ball->GetPosition();
    for (int i = 0; i < 900; ++i)
    {
        host.RunFrames(1, kFrame);
        const glm::vec3 now = ball->GetPosition();
        if (before.z < kHeadPinZ && now.z >= kHeadPinZ)
        {
            const float t = (kHeadPinZ - before.z) / std::max(now.z - before.z, 1e-6f);
            return Aimed{*crossing, before.x + (now.x - before.x) * t - laneX};
        }
        before = now;
    }
    return std::nullopt;
}

// A new player aims every first ball of a training game at the pocket through the pointer: carries
// the ball sideways, pulls straight back, lets go on the exact shot, and carries the next ball over
// by half of what this one missed the pocket by. Most first balls must come to the pocket; the
// strike rate and where the guide said each ball would cross are printed. With the training's
// 10 lb ball at nearly full power, 8 of 10 first balls came to the pocket and two struck. The guide
// is right for a ball rolled from where it waits, but 5 to 10 cm off at the pins once the ball is
// carried sideways: it rolls again only when the pointer moves, and the arrow's exact direction
// still settles after the pointer stops.
TEST(TrainingThrow, ANewPlayerAimingAtThePocketBringsMostFirstBallsThere)
{
    GameHost host;
    host.GetRuntime().SetFramesSeen(true); // the guide is drawn for a player who sees the lane
    ZorvoGameMaster* master = MatchLobby::StartTraining();
    ZorvoLaneMaster* lane = master->arrayGM[0].Get();
    ASSERT_NE(lane, nullptr);
    const ZorvoFrameManager* sheet = lane->GetFrameManager();
    ASSERT_NE(sheet, nullptr);
    float shift = 0.0f;
    int firstBalls = 0, strikes = 0, onTarget = 0, truthful = 0; // truthful: within 2 cm of the guide
    std::string crossings;
    for (int frame = 0; frame < 40000 && lane->GetState() != S::END_GAME; ++frame)
    {
        host.RunFrames(1, kFrame);
        if (lane->GetState() != S::CONTROL_READY)
            continue;
        host.RunFrames(5, kFrame);
        const ZorvoPinManager* pins = lane->GetPinManager();
        if (pins->CountRemained() < pins->CountTotal())
        {
            ASSERT_TRUE(Throw(host, *lane)); // a spare ball, thrown plainly
            continue;
        }
        const std::optional<Aimed> aimed = AimedThrow(host, *lane, shift);
        ASSERT_TRUE(aimed.has_value()) << "first ball " << firstBalls + 1;
        ++firstBalls;
        onTarget += std::fabs(aimed->ball - kPocketX) < 0.03f;
        truthful += std::fabs(aimed->ball - aimed->guide) < 0.02f;
        crossings += " " + std::to_string(aimed->guide) + "/" + std::to_string(aimed->ball);
        shift += 0.5f * (kPocketX - aimed->ball); // carry the next ball over by half the miss
    }
    ASSERT_EQ(lane->GetState(), S::END_GAME);
    for (int f = 1; f <= 10; ++f)
        strikes += sheet->GetScoreFromTurn(0)->GetFrame(f)->arrayDead[0] == 10;
    std::printf(
        "%d first balls: %d crossed where the guide said, %d on the pocket, %d strikes; guide/ball%s\n",
        firstBalls, truthful, onTarget, strikes, crossings.c_str());
    EXPECT_GE(firstBalls, 10);
    EXPECT_GE(onTarget * 2, firstBalls) << "most first balls come to the pocket";
}
} // namespace
} // namespace zorvo
