// The bowler base's release and the touch bowler's aiming, on a headless lane.

#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "game/core/WyShareObject.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoLaneInfo.h"
#include "game/match/ZorvoPlayerLocal.h"
#include "game/match/ZorvoShootArrow.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/game/match/MatchRecorder.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace zorvo
{
namespace
{
using PS = ZorvoPlayer::State;
using S = ZorvoLaneMaster::State;

// Unit direction in the horizontal plane, turned from +z toward +x: 0 gives {0, 0, 1}, straight
// down the lane, and 90 gives about {1, 0, 0}.
glm::vec3 Yawed(float degrees)
{
    const float r = degrees * 3.14159265f / 180.0f;
    return {std::sin(r), 0.0f, std::cos(r)};
}

// Puts a bowler in the position to release without any touch input: the values that aiming would
// leave behind are written straight into the player, and each test overrides the ones it is about
// before calling StartRelease.
class Release : public test::MatchTest
{
protected:
    void SetUp() override
    {
        test::MatchTest::SetUp();
        lane->PlayModeTraining();
        lane->transfromBallSpawn = laneRoot->GetComponent<ZorvoLaneInfo>()->transformBallSpawn;
        // The player is fetched only after this has succeeded. A fatal failure here ends SetUp,
        // and gtest then skips the test body, so no test runs on the null player.
        ASSERT_TRUE(lane->InstantiateBowl());
        player = lane->ActivePlayer();
        Step(2);
        lane->SetLaneActive(true);
        lane->InitSpinState();
        player->dragPowerRatio = 0.8f;
        player->ballSpeedCalculated = 7.0f;
        // More than three decimals on purpose, so that rounding shows: x must come out as 0.123,
        // and the spin's 1.00049 as 1.0.
        player->rollPosition = {0.12345f, 0.108f, -0.3f};
        player->angularVelocityRoll = {1.00049f, -0.5f, 2.0f};
        arrow = lane->GetArrow();
        arrow->SetPosition(player->rollPosition);
    }
    // Starts the release and returns the frames until the roll's first hand step.
    void StartRelease() { roll = player->StartRoutine(std::string_view("RoutineRoll")); }

    ZorvoPlayer* player = nullptr;
    ZorvoShootArrow* arrow = nullptr;
    // Set by StartRelease and polled with IsRoutineRunning to see when the release routine has
    // ended.
    RoutineHandle roll;
};

TEST_F(Release, AnExactShotRollsAlongTheSidePullWithRoundedValuesAndSharesItsBits)
{
    auto* recorder = test::MatchRecorder::Make();
    // Half a degree off the centre still counts as exact, whereas the 10 degrees used further down
    // do not.
    arrow->SetArrowDirectionRemote(Yawed(0.5f));
    StartRelease();
    // No Step has run since StartRelease, so the routine has to share its bits and fix the final
    // values before its first wait.
    const auto info = WyShareObject::Get<ZorvoPlayer::RollInfo>(ZorvoPlayer::kRollInfoKey);
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE((*info)->test(0));
    EXPECT_TRUE((*info)->test(2)) << "power above 0.49";
    EXPECT_FALSE((*info)->test(3));
    EXPECT_EQ(recorder->Count("EVENT_ARROW_DIRECTION_EXACT"), 1);
    EXPECT_NEAR(glm::distance(player->rollDirectionFinal, arrow->GetArrowDirectionExactly()), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(player->rollPositionFinal.x, 0.123f);
    EXPECT_FLOAT_EQ(player->rollPositionFinal.y, 0.108f);
    EXPECT_FLOAT_EQ(player->angularVelocityFinal.x, 1.0f);
    EXPECT_FLOAT_EQ(player->velocityFinal.z, 7.0f);
}

TEST_F(Release, TheSharedRollInfoIsOneBitSetThatReadersSeeFilledIn)
{
    // Taken from the registry before the bits are written, it still shows them afterwards.
    const auto info = std::make_shared<std::bitset<8>>();
    // The registry is handed the pointer while the set is still empty. SetupRollInfo then writes
    // through a reference to that same set, which is why the earlier reader sees bit 2.
    WyShareObject::Set(ZorvoPlayer::kRollInfoKey, info);
    const auto early = WyShareObject::Get<ZorvoPlayer::RollInfo>(ZorvoPlayer::kRollInfoKey);
    ASSERT_TRUE(early.has_value());
    player->SetupRollInfo(*info);
    EXPECT_TRUE((*early)->test(2));
    StartRelease();
    const auto fresh = WyShareObject::Get<ZorvoPlayer::RollInfo>(ZorvoPlayer::kRollInfoKey);
    // Compares the pointers, not the bits: the release puts another set under the same key, while
    // the early reader keeps the old one.
    EXPECT_NE(fresh->get(), early->get()) << "each release shares a new set";
}

TEST_F(Release, ReleaseValuesRoundToThreeDecimalsWithTiesToEven)
{
    // Times 1000 these are 62.5, 187.5 and -312.5, which go to the even neighbours 62, 188 and
    // -312. Rounding halves away from zero would give 63 and -313, so x and z tell the two rules
    // apart.
    player->rollPosition = {0.0625f, 0.1875f, -0.3125f}; // exact halves at the third decimal
    StartRelease();
    EXPECT_FLOAT_EQ(player->rollPositionFinal.x, 0.062f);
    EXPECT_FLOAT_EQ(player->rollPositionFinal.y, 0.188f);
    EXPECT_FLOAT_EQ(player->rollPositionFinal.z, -0.312f);
}

TEST_F(Release, AMissedCentreBlendsTheArrowTowardTheExactDirection)
{
    arrow->SetArrowDirectionRemote(Yawed(10.0f));
    // Both directions are read before the release, so the expected blend does not depend on
    // anything the release does to the arrow.
    const glm::vec3 aimed = arrow->GetArrowDirection(), exact = arrow->GetArrowDirectionExactly();
    StartRelease();
    const auto info = WyShareObject::Get<ZorvoPlayer::RollInfo>(ZorvoPlayer::kRollInfoKey);
    EXPECT_FALSE((*info)->test(0));
    // The blend goes 65% of the way to the exact direction and is compared as it stands, without
    // being normalised again.
    EXPECT_NEAR(glm::distance(player->rollDirectionFinal, aimed + (exact - aimed) * 0.65f), 0.0f, 1e-6f);
}

TEST_F(Release, AWeakExactShotKeepsTheExactDirectionButIsNotAnnounced)
{
    auto* recorder = test::MatchRecorder::Make();
    // Just under the 0.49 limit: bit 0 depends on direction alone, while bit 2 and the event also
    // need the power.
    player->dragPowerRatio = 0.45f;
    arrow->SetArrowDirectionRemote(Yawed(0.0f));
    StartRelease();
    const auto info = WyShareObject::Get<ZorvoPlayer::RollInfo>(ZorvoPlayer::kRollInfoKey);
    EXPECT_TRUE((*info)->test(0));
    EXPECT_FALSE((*info)->test(2));
    EXPECT_EQ(recorder->Count("EVENT_ARROW_DIRECTION_EXACT"), 0);
}

TEST_F(Release, RunUpRunsOnAutomaticPhysicsThenTheRollIsSteppedByHandFromTheReleaseFrame)
{
    LanePhysics* physics = LanePhysics::Current();
    ASSERT_FALSE(physics->AutoSimulation());
    StartRelease();
    Step(6); // 0.1 s
    EXPECT_FALSE(physics->AutoSimulation()) << "0.2 s before the run-up";
    Step(12); // 0.3 s
    EXPECT_TRUE(physics->AutoSimulation()) << "the run-up moves on automatic physics";
    EXPECT_TRUE(player->IsRoutineRunning(roll));
    int frames = 0;
    // When the routine ends, the short-circuit leaves frames at the number of steps taken. If it
    // never ended, the count would stop at 61 and the timing check below would fail.
    while (player->IsRoutineRunning(roll) && frames++ < 60)
        Step(1);
    EXPECT_FALSE(physics->AutoSimulation());
    // The release is due at 0.2 + 1.05 * 0.35 = 0.5675 s. The 18 frames already stepped make 0.3
    // s, so about 16 more are expected, give or take two.
    EXPECT_NEAR(0.3f + frames / 60.0f, 0.2f + 1.05f * 0.35f, 1.0f / 30.0f);
    EXPECT_EQ(player->frameRemote, 1) << "the first hand step comes in the release frame";
    ZorvoBall* ball = lane->scriptBall.Get();
    EXPECT_FALSE(ball->GetRigidbody()->Body().IsKinematic());
    const std::uint64_t before = physics->StepCount();
    Step(1); // 1/60 s holds one or two fixed steps of 0.01 s
    // frameRemote stood at 1 before this frame, so its growth must equal the physics steps made,
    // whether the frame held one or two.
    EXPECT_EQ(physics->StepCount() - before, static_cast<std::uint64_t>(player->frameRemote - 1));
}

TEST_F(Release, StraightRollGoesDownTheLaneSpinningAboutTheCrossAxisOnly)
{
    WyEventListener::Broadcast("EVENT_ON_CLICK_STRAIGHT_ROLL");
    ASSERT_TRUE(player->m_bStraightRoll);
    arrow->SetArrowDirectionRemote(Yawed(5.0f));
    StartRelease();
    for (int i = 0; i < 40 && player->IsRoutineRunning(roll); ++i)
        Step(1);
    const float speed = glm::length(player->velocityFinal);
    // The speed comes from the same vector, so this checks direction only: the arrow's 5 degrees
    // must leave no trace in x.
    EXPECT_EQ(player->velocityFinal, glm::vec3(0.0f, 0.0f, speed));
    EXPECT_EQ(player->angularVelocityFinal.y, 0.0f);
    EXPECT_EQ(player->angularVelocityFinal.z, 0.0f);
    // The fixture set a spin of about {1, -0.5, 2}, so a negative x with y and z at exactly zero
    // shows that the straight roll replaces it.
    EXPECT_LT(player->angularVelocityFinal.x, 0.0f);
}

TEST_F(Release, TheFurthestDragPointLiesOnTheSpinSurfaceBehindTheControlPoint)
{
    const glm::vec3 control =
        laneRoot->GetComponent<ZorvoLaneInfo>()->transformBallControl->GetTransform().GetPosition();
    EXPECT_NEAR(player->maxDragPoint.z, control.z - 1.7f, 1e-4f);
    EXPECT_NEAR(player->maxDragPoint.y, control.y, 1e-3f);
}

// The touch bowler in a training game: the real lane routines, a scripted finger.
class Touch : public test::MatchTest
{
protected:
    void SetUp() override
    {
        test::MatchTest::SetUp();
        lane->PlayModeTraining();
        Step(1);
        lane->EVENT_LOAD_CLUB_DONE();
        ASSERT_TRUE(RunUntil(S::CONTROL_READY));
        Step(3);
        player = lane->ActivePlayer();
        // Scripted touches are given in screen points, so the ball's world position is projected
        // through the main camera and its depth dropped.
        const glm::vec3 p = render::Camera::GetMain()->WorldToScreenPoint(lane->scriptBall->GetPosition());
        onBall = {p.x, p.y};
    }
    input::ScriptedInput& Finger() { return *host->GetScriptedInput(); }
    // Events are scheduled for the coming frame, so a Step must follow before they take effect.
    uint64_t Next() const { return host->GetRuntime().GetClock().GetFrameCount() + 1; }
    void Down(glm::vec2 at)
    {
        Finger().Down(Next(), at);
        // The first step reaches the frame the touch is scheduled for; the second runs one more
        // frame before the caller checks.
        Step(2);
    }
    void Move(glm::vec2 to)
    {
        Finger().Move(Next(), to);
        Step(2);
    }
    void Up(glm::vec2 at)
    {
        Finger().Up(Next(), at);
        Step(2);
    }

    ZorvoPlayer* player = nullptr;
    glm::vec2 onBall{0.0f};
};

TEST_F(Touch, ATouchThatBeginsOffTheBallNeverTakesIt)
{
    Down(onBall + glm::vec2(160.0f, 0.0f));
    Move(onBall);
    Move(onBall - glm::vec2(0.0f, 200.0f));
    Up(onBall - glm::vec2(0.0f, 200.0f));
    EXPECT_EQ(player->GetState(), PS::CONTROL_READY);
    EXPECT_EQ(lane->GetState(), S::CONTROL_READY);
    // A fresh touch on the ball does take it, which shows that the earlier one failed because of
    // where it began.
    Down(onBall);
    EXPECT_EQ(player->GetState(), PS::CONTROL_MOVE);
}

TEST_F(Touch, ThePullStartsOnlyBeyondTheThreshold)
{
    const float t = player->m_fDeltaYToGoToControlSpinState;
    EXPECT_FLOAT_EQ(t, render::Camera::GetScreenSize().y * 0.065f);
    Down(onBall);
    ASSERT_EQ(player->GetState(), PS::CONTROL_MOVE);
    Step(10); // the ball is at the control point now
    const glm::vec3 b = render::Camera::GetMain()->WorldToScreenPoint(lane->scriptBall->GetPosition());
    // A finger a hair short of the threshold below a touch that began on the ball, then a hair
    // beyond it.
    const float y = b.y - t + 0.01f;
    // Pinned again before each step, so the pull is measured from the ball's present screen point
    // and not from where the finger first landed.
    player->input.clickPosition = b;
    Finger().Move(Next(), {b.x, y});
    Step(1);
    player->input.clickPosition = b;
    Step(1);
    EXPECT_EQ(player->GetState(), PS::CONTROL_MOVE) << "up to the threshold is not a pull";
    player->input.clickPosition = b;
    // From 0.01 short of the threshold to 0.01 past it.
    Finger().Move(Next(), {b.x, y - 0.02f});
    Step(1);
    EXPECT_EQ(player->GetState(), PS::CONTROL_SPIN);
}

TEST_F(Touch, SidewaysPlacingStopsAtTheLaneLimits)
{
    Down(onBall);
    Move(onBall + glm::vec2(8.0f, 0.0f));
    // Both far moves keep the starting height, so there is no downward pull and the player stays
    // in CONTROL_MOVE.
    Move({538.0f, onBall.y});
    ASSERT_EQ(player->GetState(), PS::CONTROL_MOVE);
    EXPECT_FLOAT_EQ(player->ballPosition.x, ZorvoPlayerLocal::kSideLimit);
    Move({2.0f, onBall.y});
    EXPECT_FLOAT_EQ(player->ballPosition.x, -ZorvoPlayerLocal::kSideLimit);
}

TEST_F(Touch, LettingGoBeforeThePullPutsTheBallBackAtItsChosenSide)
{
    const glm::vec3 spawn = player->spawnPosition;
    Down(onBall);
    Move(onBall + glm::vec2(30.0f, 0.0f));
    // Read before the finger lifts, as the return must keep this x while z goes back to the spawn
    // point.
    const float chosen = lane->scriptBall->GetPosition().x;
    Up(onBall + glm::vec2(30.0f, 0.0f));
    Step(10);
    EXPECT_EQ(player->GetState(), PS::CONTROL_READY);
    EXPECT_EQ(lane->GetState(), S::CONTROL_READY);
    const glm::vec3 at = lane->scriptBall->GetPosition();
    EXPECT_NEAR(at.x, chosen, 1e-3f);
    EXPECT_NEAR(at.z, spawn.z, 1e-3f);
    EXPECT_FALSE(LanePhysics::Current()->AutoSimulation()) << "physics goes back to hand stepping";
}

TEST_F(Touch, LiftingTheFingerThrowsEvenAboveTheStartingPoint)
{
    // A steady pull, as a hand makes it: the ball follows the finger back.
    const float h = render::Camera::GetScreenSize().y;
    // The whole gesture is queued before any frame runs. Next() stays the same throughout the
    // loop, so i alone spreads the 30 moves over the following frames. They end a quarter of the
    // screen height down, well past the 6.5% threshold, and the 40 steps cover all 31 events.
    Finger().Down(Next(), onBall);
    for (int i = 1; i <= 30; ++i)
        Finger().Move(Next() + static_cast<uint64_t>(i),
                      onBall - glm::vec2(0.0f, h * 0.25f * static_cast<float>(i) / 30.0f));
    Step(40);
    ASSERT_EQ(player->GetState(), PS::CONTROL_SPIN);
    EXPECT_GT(player->dragPowerRatio, 0.0f);
    // Above the start and lifted in the same frame: the throw wins over undoing the pull.
    const glm::vec2 above = onBall + glm::vec2(0.0f, 40.0f);
    Finger().Move(Next(), above);
    Finger().Up(Next(), above);
    // Written by hand before both steps, so the player finds the finger above its start in either
    // frame.
    player->input.movePosition = glm::vec3(above, 0.0f);
    Step(1);
    player->input.movePosition = glm::vec3(above, 0.0f);
    Step(1);
    EXPECT_EQ(player->GetState(), PS::WAIT);
}
} // namespace
} // namespace zorvo
