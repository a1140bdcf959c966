/*
 * Checks the maths that tweens rest on, without a runtime or a clock: curves that turn a fraction
 * of time into a fraction of progress, and paths that turn progress into a position. The curves
 * are tested first for what they share, then at single known values, then by the names they are
 * parsed from. The paths are tested for even speed along their length and for passing through the
 * points given.
 */
#include "engine/tween/Ease.h"
#include "engine/tween/TweenPath.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace zorvo::tween
{
namespace
{
// Kept by hand: a curve missing from this list is not covered by the endpoint and clamping checks.
constexpr Ease kAll[] = {
    Ease::Linear,       Ease::InQuad,   Ease::OutQuad,   Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,
    Ease::InOutCubic,   Ease::InSine,   Ease::OutSine,   Ease::InOutSine,   Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,    Ease::InBack,   Ease::OutBack,   Ease::InOutBack,   Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, Ease::Spring};

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput)
{
    for (const Ease e : kAll)
    {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-4f);
        EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-4f);
        // Compared exactly, because a clamped input runs the same calculation as the endpoint
        // itself.
        EXPECT_EQ(Evaluate(e, -3.0f), Evaluate(e, 0.0f));
        EXPECT_EQ(Evaluate(e, 7.0f), Evaluate(e, 1.0f));
    }
}

TEST(EaseTest, KnownMidpointsAndOvershoots)
{
    struct Case
    {
        Ease ease;
        float t;
        float expected;
    };
    // InOutQuad at 0.25 is 2 * 0.25² = 0.125. OutBounce at 0.5 is in its second arc: 7.5625 * (0.5
    // - 1.5 / 2.75)² + 0.75 = 0.765625.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f},      {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutSine, 0.5f, 0.5f},    {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f) << static_cast<int>(c.ease) << " at " << c.t;
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.0f);  // winds back first
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f); // overshoots the end
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.2f), 1.0f);
}

TEST(EaseTest, ParsesTableNames)
{
    // Names may carry the prefix "ease" in either case or leave it out. Unknown and empty names
    // give no value instead of a default curve.
    EXPECT_EQ(ParseEase("linear"), Ease::Linear);
    EXPECT_EQ(ParseEase("easeInQuad"), Ease::InQuad);
    EXPECT_EQ(ParseEase("easeOutBounce"), Ease::OutBounce);
    EXPECT_EQ(ParseEase("EaseInOutExpo"), Ease::InOutExpo);
    EXPECT_EQ(ParseEase("spring"), Ease::Spring);
    EXPECT_EQ(ParseEase("outBack"), Ease::OutBack);
    EXPECT_FALSE(ParseEase("wobble").has_value());
    EXPECT_FALSE(ParseEase("").has_value());
}

TEST(TweenPathTest, LinearPathMovesAtEvenSpeedThroughItsPoints)
{
    // A 1 m leg then a 3 m leg: a quarter of the way is the first corner.
    const TweenPath path({glm::vec3(0), glm::vec3(1, 0, 0), glm::vec3(1, 3, 0)}, PathType::Linear);
    EXPECT_NEAR(path.GetLength(), 4.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(path.Evaluate(0.25f), glm::vec3(1, 0, 0)), 0.0f, 1e-3f);
    // 0.625 of 4 m is 2.5 m: the first leg takes 1 m, which leaves 1.5 m up the second.
    EXPECT_NEAR(glm::distance(path.Evaluate(0.625f), glm::vec3(1, 1.5f, 0)), 0.0f, 1e-3f);
    EXPECT_EQ(path.Evaluate(1.0f), glm::vec3(1, 3, 0));
}

TEST(TweenPathTest, CatmullRomPassesThroughEveryPoint)
{
    const TweenPath path({glm::vec3(0), glm::vec3(1, 1, 0), glm::vec3(2, 0, 0)}, PathType::CatmullRom);
    EXPECT_EQ(path.Evaluate(0.0f), glm::vec3(0));
    EXPECT_EQ(path.Evaluate(1.0f), glm::vec3(2, 0, 0));
    // Symmetric path: the middle of its length is the middle point.
    EXPECT_NEAR(glm::distance(path.Evaluate(0.5f), glm::vec3(1, 1, 0)), 0.0f, 0.02f);
    // One point makes a path without length or segments, so any progress must give that point.
    const TweenPath single({glm::vec3(4, 5, 6)}, PathType::CatmullRom);
    EXPECT_EQ(single.Evaluate(0.5f), glm::vec3(4, 5, 6));
}
} // namespace
} // namespace zorvo::tween
