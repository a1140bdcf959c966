// The lane's sound cues on a real lane: the release heard as the roll at the power it was thrown
// with, the gutter and the pit heard once per roll.

#include "game/lane/props/LaneSoundCues.h"
#include "game/core/ZorvoGlobal.h"
#include "game/lane/props/BallSoundMgr.h"
#include "tests/game/lane/LaneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace zorvo
{
namespace
{
namespace R = LaneRegulation;

class LaneSoundCuesTest : public test::LaneTest
{
protected:
    void SetUp() override
    {
        LaneTest::SetUp();
        cues = lane->AddComponent<LaneSoundCues>();
        // The ball table's speeds at no and at full power.
        ball->m_fBallThrowSpeedMin = 4.0f;
        ball->m_fBallThrowSpeedMax = 9.0f;
    }
    // What the ball player plays now ("" for nothing).
    static std::string Playing()
    {
        const BallSoundMgr* player = BallSoundMgr::instance.Get();
        if (player == nullptr || !player->GetAudioSource().IsPlaying() || !player->GetAudioSource().GetClip())
            return "";
        const std::string name = player->GetAudioSource().GetClip()->GetName();
        return name.substr(name.rfind('/') + 1);
    }
    LaneSoundCues* cues = nullptr;
};

TEST_F(LaneSoundCuesTest, TheReleaseIsHeardAtItsPowerAndThePitOnce)
{
    // A throw at 70 % power: the speed the bowler's maths gives this ball.
    const float speed = ZorvoGlobal::CalculateRollSpeed(0.7f, *ball);
    ASSERT_GT(speed, LaneSoundCues::kReleaseSpeed);
    EXPECT_NEAR(LaneSoundCues::PowerFromSpeed(*ball, speed), 0.7f, 1e-4f);
    Physics().SetAutoSimulation(false);
    ball->Shoot(test::AimedRelease(0.0f, 0.0f, R::HeadPinDistance, speed), false);
    Step(2);
    EXPECT_NEAR(cues->PowerOfLastRoll(), 0.7f, 0.01f);
    EXPECT_EQ(Playing(), "ROLL_FAST");
    for (int i = 0; i < 300 && probe->basementBalls == 0; ++i)
    {
        Physics().Simulate(runtime->GetClock().GetFixedDeltaTime());
        Step(1);
    }
    ASSERT_GT(probe->basementBalls, 0) << "the ball reached the pit";
    Step(2);
    EXPECT_EQ(Playing(), "CUSHION_FAST");
    WyEventListener::BroadcastToTarget("EVENT_HIT_BASEMENT_BALL", lane, {static_cast<SceneObject*>(nullptr)});
    BallSoundMgr::instance->StopSound();
    Step(2);
    EXPECT_EQ(Playing(), "") << "the pit is heard once per roll";
}

TEST_F(LaneSoundCuesTest, ABallInTheGutterIsHeardThere)
{
    const float speed = ZorvoGlobal::CalculateRollSpeed(0.2f, *ball);
    Roll(test::AimedRelease(0.2f, R::LaneHalfWidth + 0.15f, 8.0f, speed), 2.5f);
    ASSERT_GT(probe->gutterHits, 0) << "the ball dropped into the gutter";
    EXPECT_EQ(Playing(), "GUTTER_SLOW");
}
} // namespace
} // namespace zorvo
