// The throw maths of the bowler and the single-finger sampler.

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "game/core/ZorvoGlobal.h"
#include "game/match/ZorvoInput.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zorvo
{
namespace
{
// Has no base class: the ZorvoGlobal functions accept it by the names of its accessors. The ranges
// are small so that the results can be worked out by hand.
struct FakeBall
{
    float BallThrowSpeedMin() const { return 6.0f; }
    float BallThrowSpeedMax() const { return 9.0f; }
    float BallAngularSpeedMin() const { return 1.0f; }
    float BallAngularSpeedMax() const { return 3.0f; }
    float BallAngularDirectionRatioMin() const { return 0.3f; }
    float BallAngularDirectionRatioMax() const { return 0.6f; }
};

// The usable drag is 0.7 m long here, from -1 to -1.7. At -1.35 the finger is 0.35 m into it,
// giving 0.5; points outside the span are clamped to 0 or 1.
TEST(ThrowMaths, PowerRunsFromOneMetreBehindControlToTheFurthestDragPoint)
{
    struct Case
    {
        float mouseZ, expected;
    };
    // control at z = 0: power 0 at z = -1, power 1 at the furthest point z = -1.7
    for (const Case c :
         std::vector<Case>{{-1.0f, 0.0f}, {-1.35f, 0.5f}, {-1.7f, 1.0f}, {0.0f, 0.0f}, {-3.0f, 1.0f}})
        EXPECT_NEAR(ZorvoGlobal::CalculateDragPowerRatio(0.0f, c.mouseZ, -1.7f), c.expected, 1e-5f)
            << c.mouseZ;
    // The furthest point coincides with the point of zero power, so the span to divide by is 0.
    // EXPECT_EQ would also fail on NaN, which equals nothing.
    const float noSpace = ZorvoGlobal::CalculateDragPowerRatio(0.0f, -1.2f, -1.0f);
    EXPECT_EQ(noSpace, 0.0f) << "no drag space gives no power, never NaN";
}

TEST(ThrowMaths, SideRatioAndDrawnPositionFollowTheFingerAndArePinnedBeyondTwo)
{
    EXPECT_FLOAT_EQ(ZorvoGlobal::CalculateDragXMax(0.0f), 0.15f);
    EXPECT_FLOAT_EQ(ZorvoGlobal::CalculateDragXMax(1.0f), 0.13f);
    EXPECT_FLOAT_EQ(ZorvoGlobal::CalculateDragXRatio(0.15f, -0.15f, 0.0f), 1.0f)
        << "left of the release is positive";
    // The ratio is the release x minus the finger x, over the maximum: (0 - 0.45) / 0.15 = -3. The
    // limit of 2 is applied by the arrow's coordinate in the next check.
    EXPECT_FLOAT_EQ(ZorvoGlobal::CalculateDragXRatio(0.15f, 0.45f, 0.0f), -3.0f) << "not clamped";
    EXPECT_FLOAT_EQ(ZorvoGlobal::CalculateArrowCoordinateDirection(-3.0f), -2.0f);
    EXPECT_FLOAT_EQ(ZorvoGlobal::CalculateBallPositionX(0.0f, 1.0f, 0.2f), 0.05f);
    // Half of the way from -1 to -1.7.
    EXPECT_FLOAT_EQ(ZorvoGlobal::CalculateBallPositionZ(0.0f, -1.7f, 0.5f), -1.35f);

    const glm::vec3 control(0.0f, 0.1f, 0.0f), roll(0.1f, 0.1f, 0.0f), far(0.0f, 0.2f, -1.7f);
    const float xMax = 0.14f;
    const glm::vec3 inside =
        ZorvoGlobal::CalculateNextPositionOnDrag(1.0f, xMax, {0.3f, 0.15f, -1.2f}, control, roll, far);
    // A side ratio within 2 leaves the finger's position unchanged.
    EXPECT_EQ(inside, glm::vec3(0.3f, 0.15f, -1.2f));
    const glm::vec3 pinnedLeft =
        ZorvoGlobal::CalculateNextPositionOnDrag(2.5f, xMax, {-0.5f, 0.15f, -1.2f}, control, roll, far);
    // Beyond a ratio of 2 the x is held at twice xMax from the roll position, not from control:
    // 0.1 - 2 * 0.14 = -0.18, although the finger is at -0.5.
    EXPECT_FLOAT_EQ(pinnedLeft.x, 0.1f - 0.28f);
    const glm::vec3 pinnedRight =
        ZorvoGlobal::CalculateNextPositionOnDrag(-2.5f, xMax, {0.9f, 0.15f, -1.2f}, control, roll, far);
    EXPECT_FLOAT_EQ(pinnedRight.x, 0.1f + 0.28f);
    const glm::vec3 beyond =
        ZorvoGlobal::CalculateNextPositionOnDrag(0.0f, xMax, {0.1f, 0.15f, -1.7f}, control, roll, far);
    EXPECT_EQ(beyond, glm::vec3(0.1f, 0.2f, -1.7f))
        << "1.7 m behind control takes the furthest point's y and z";
}

TEST(ThrowMaths, SpeedSpinAndDirectionRatioComeFromTheBallByPower)
{
    const FakeBall ball;
    // Halfway between 6 and 9.
    EXPECT_FLOAT_EQ(ZorvoGlobal::CalculateRollSpeed(0.5f, ball), 7.5f);
    // The ball's figures are turns per second and the result is in radians, hence the factor of 2
    // pi.
    EXPECT_NEAR(ZorvoGlobal::CalculateAngularSpeed(0.0f, ball), 6.2831853f, 1e-4f) << "one turn a second";
    EXPECT_NEAR(ZorvoGlobal::CalculateAngularSpeed(1.0f, ball), 3 * 6.2831853f, 1e-4f);
    EXPECT_FLOAT_EQ(ZorvoGlobal::CalculateAngularDirectionRatio(1.0f, 2.0f, ball), 0.6f)
        << "direction clamped to 1";
    // Power 0 picks the smallest ratio, 0.3, and the direction scales it: 0.3 * -0.5 = -0.15.
    EXPECT_FLOAT_EQ(ZorvoGlobal::CalculateAngularDirectionRatio(0.0f, -0.5f, ball), -0.15f);
}

// The ratio is a share of 90 degrees. Up to 45 degrees the speed is scaled by |z/x| of the axis,
// so a straight aim gives no spin and a ratio of 0.5 gives the full speed.
TEST(ThrowMaths, SpinVectorTurnsTowardTheLaneWithTheAimAndIsZeroForAStraightAim)
{
    EXPECT_EQ(ZorvoGlobal::CalculateAngularVelocity(0.0f, 10.0f), glm::vec3(0.0f)) << "no spin at all";

    const glm::vec3 half = ZorvoGlobal::CalculateAngularVelocity(0.5f, 10.0f);
    // 45 degrees: axis (0.7071, -0.3, 0.7071) normalised, the whole speed applied.
    EXPECT_NEAR(glm::length(half), 10.0f, 1e-3f);
    EXPECT_GT(half.z, 0.0f);
    EXPECT_LT(half.y, 0.0f);
    EXPECT_NEAR(half.x, half.z, 1e-4f);

    const glm::vec3 back = ZorvoGlobal::CalculateAngularVelocity(-0.25f, 10.0f);
    EXPECT_LT(back.z, 0.0f) << "a negative ratio turns the axis backward";
    // -0.25 is -22.5 degrees, whose tangent has a size of about 0.414, so about 4.14 of the 10
    // remains.
    EXPECT_NEAR(glm::length(back), 10.0f * std::tan(0.25f * 1.5707964f), 1e-3f) << "share |z/x|";

    // At 90 degrees x is almost zero and z/x would grow without bound, so the speed is expected to
    // stay at the given 4.
    const glm::vec3 full = ZorvoGlobal::CalculateAngularVelocity(1.0f, 4.0f);
    EXPECT_NEAR(glm::length(full), 4.0f, 1e-3f) << "x below 0.01 keeps the full speed";
    EXPECT_NEAR(full.x, 0.0f, 1e-5f);
}

class SingleFinger : public ::testing::Test
{
protected:
    void SetUp() override { in.SetSource(&script); }
    input::Input in;
    input::ScriptedInput script;
    ZorvoInput sampler;
    uint64_t frame = 0;
    // Raises the frame number before sampling. Touches therefore have to be scripted for frame + 1
    // before this is called.
    void Next()
    {
        in.NewFrame(++frame);
        sampler.UpdateInput(&in);
    }
};

TEST_F(SingleFinger, OneFingerGoesThroughPressMoveAndRelease)
{
    script.Down(frame + 1, {100, 200});
    Next();
    EXPECT_TRUE(sampler.onPressed && sampler.onClicked && !sampler.onReleased);
    EXPECT_EQ(sampler.clickPosition, glm::vec3(100, 200, 0));
    script.Move(frame + 1, {110, 150});
    Next();
    EXPECT_TRUE(sampler.onPressed && !sampler.onClicked);
    EXPECT_EQ(sampler.movePosition, glm::vec3(110, 150, 0));
    // From the press at (100, 200) to (110, 150).
    EXPECT_EQ(sampler.positionDelta, glm::vec3(10, -50, 0));
    // After the update the previous position has already caught up, so the movement has to be read
    // from positionDelta.
    EXPECT_EQ(sampler.movePositionPrev, sampler.movePosition);
    script.Up(frame + 1, {110, 150});
    Next();
    EXPECT_TRUE(sampler.onReleased && !sampler.onPressed);
    EXPECT_EQ(sampler.releasePosition, glm::vec3(110, 150, 0));
    EXPECT_EQ(sampler.positionDelta, glm::vec3(10, -50, 0)) << "the delta survives the end of a touch";
    EXPECT_EQ(sampler.clickPosition, glm::vec3(100, 200, 0)) << "the click stays until the next touch";
}

TEST_F(SingleFinger, TwoFingersReportNothingAndZeroTheDelta)
{
    script.Down(frame + 1, {100, 200});
    Next();
    script.Move(frame + 1, {100, 180});
    // The second finger lands in the same frame as the first one's move. That move alone would
    // have given a delta of (0, -20), but it is expected to be zero.
    script.Down(frame + 1, {300, 300}, 1);
    Next();
    EXPECT_FALSE(sampler.onPressed || sampler.onClicked || sampler.onReleased);
    EXPECT_EQ(sampler.positionDelta, glm::vec3(0.0f));
    script.Up(frame + 1, {100, 180});
    script.Up(frame + 1, {300, 300}, 1);
    Next();
    EXPECT_FALSE(sampler.onReleased) << "a release with two fingers down does not count";
    // Needed to drop the click position, which otherwise outlasts the touch.
    sampler.ClearInput();
    EXPECT_EQ(sampler.clickPosition, glm::vec3(0.0f));
}
} // namespace
} // namespace zorvo
