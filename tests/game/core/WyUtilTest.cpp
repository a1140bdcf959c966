/*
 * Checks WyUtil's helpers for rounding, tolerant comparison, random picks, time text, cutting
 * text, clamping and layer queries. Many cases sit right on a boundary, such as a rounding tie or
 * a full hour, where an error of one step would show. Two parts depend on shared state: the random
 * test seeds GameRandom before it compares sequences, and the ray test installs a fake physics
 * object in WyUtil and takes it out again before its last checks.
 */
#include "game/core/WyUtil.h"
#include "engine/platform/GameRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

using namespace zorvo;

TEST(WyUtilRounding, HalvesGoToEvenAfterWideningToDouble)
{
    struct Case
    {
        int digits;
        float in;
        float out;
    };
    // Values such as 0.0625 and 0.125 are exact in binary, so the scaled value is a true tie:
    // 0.125 with 2 digits becomes 12.5 and goes to 12, giving 0.12.
    const std::vector<Case> cases = {
        {3, 0.0625f, 0.062f},   // midpoint 62.5 rounds to the even 62
        {3, 0.1875f, 0.188f},   // midpoint 187.5 rounds to the even 188
        {3, -0.0625f, -0.062f}, // symmetric
        {3, 1.23449f, 1.234f},
        {3, 1.2346f, 1.235f},
        {0, 2.5f, 2.0f},
        {0, 3.5f, 4.0f},
        {0, -2.5f, -2.0f},
        {2, 0.125f, 0.12f},
        {3, 0.1f, 0.1f}, // 0.1f widened is 0.100000001...,
                         // stays 0.1 once narrowed
        {15, 0.3f, 0.3f},
        {3, 1e17f, 1e17f}, // 1e16 and beyond pass unchanged
        {3, -1e20f, -1e20f},
        {-4, 1.6f, 2.0f}, // digits clamped to 0..15
    };
    for (const Case& c : cases)
        EXPECT_EQ(WyUtil::RoundFloat(c.digits, c.in), c.out) << c.digits << " " << c.in;

    EXPECT_EQ(WyUtil::RoundDouble(0.125, 2), 0.12);
    EXPECT_EQ(WyUtil::RoundDouble(0.375, 2), 0.38);
    EXPECT_TRUE(std::isnan(WyUtil::RoundFloat(3, std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(WyUtil::RoundFloat(3, std::numeric_limits<float>::infinity()),
              std::numeric_limits<float>::infinity());

    const glm::vec3 v = WyUtil::RoundFloat(3, glm::vec3(0.0625f, 1.0004f, -2.0006f));
    EXPECT_EQ(v, glm::vec3(0.062f, 1.0f, -2.001f));
    glm::quat q;
    q.x = 0.70710678f;
    q.y = 0.0f;
    q.z = 0.0005f;
    q.w = 0.70710678f;
    const glm::quat r = WyUtil::RoundFloat(3, q);
    EXPECT_EQ(r.x, 0.707f);
    EXPECT_EQ(r.z, 0.001f) << "0.0005f widens to a hair above the midpoint";
    EXPECT_EQ(r.w, 0.707f) << "each component on its own, no renormalising";
}

TEST(WyUtilComparison, ToleranceIsPerComponentAndInclusive)
{
    const glm::vec3 base(1.0f, -2.0f, 3.0f);
    const float tol = WyUtil::kEqualTolerance;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Half and twice the tolerance stay clear of the limit, since adding the tolerance itself
        // to a value like 3.0f is rounded and could land on either side of it.
        glm::vec3 half = base;
        half[axis] += tol * 0.5f;
        glm::vec3 twice = base;
        twice[axis] -= tol * 2.0f;
        EXPECT_TRUE(WyUtil::IsEqualVector3(base, half)) << axis;
        EXPECT_FALSE(WyUtil::IsEqualVector3(base, twice)) << axis;
        EXPECT_TRUE(WyUtil::IsEqualAngularVelocity(base, half)) << axis;
        EXPECT_FALSE(WyUtil::IsEqualAngularVelocity(twice, base)) << axis;
    }
    // Around zero the differences carry no rounding, so 0.001f itself can be tested as still
    // equal.
    EXPECT_TRUE(WyUtil::IsEqualVector3(glm::vec3(0.0f), glm::vec3(0.0009f, -0.0009f, 0.001f)));

    const glm::quat q(0.5f, 0.5f, 0.5f, 0.5f); // w, x, y, z
    glm::quat w = q;
    w.w += 0.002f;
    glm::quat x = q;
    x.x -= 0.0005f;
    EXPECT_FALSE(WyUtil::IsEqualQuaternion(q, w)) << "w is compared too";
    EXPECT_TRUE(WyUtil::IsEqualQuaternion(q, x));
    // A NaN component must make the vectors unequal, which a check that only looks for a
    // difference above the tolerance would miss.
    EXPECT_FALSE(WyUtil::IsEqualVector3(base, glm::vec3(std::numeric_limits<float>::quiet_NaN())));
}

TEST(WyUtilRandom, PicksDistinctIndicesInRandomOrder)
{
    zorvo::platform::GameRandom::Seed(7);
    // Asking for all five makes the check independent of the order: sorted, the picks must be 0 to
    // 4 with no repeat.
    const auto all = WyUtil::RandomArrayIndex(5, 5);
    std::vector<int> sorted = all;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(WyUtil::RandomArrayIndex(5, 0).empty());
    EXPECT_TRUE(WyUtil::RandomArrayIndex(0, 3).empty());
    EXPECT_TRUE(WyUtil::RandomArrayIndex(5, -1).empty());
    EXPECT_EQ(WyUtil::RandomArrayIndex(3, 9).size(), 3u) << "never more than there are";

    // One seed, one order: the replay's camera choice repeats.
    zorvo::platform::GameRandom::Seed(99);
    const auto a = WyUtil::RandomArrayIndex(8, 4);
    // Seeding again restarts the sequence; without it the second draw would continue where the
    // first stopped.
    zorvo::platform::GameRandom::Seed(99);
    EXPECT_EQ(a, WyUtil::RandomArrayIndex(8, 4));

    // Every index shows up first now and then.
    std::map<int, int> firsts;
    // With even odds a given index stays absent from 400 draws with probability 0.75 to the power
    // 400, so a missing one means a biased pick.
    for (int i = 0; i < 400; ++i)
        ++firsts[WyUtil::RandomArrayIndex(4, 1).at(0)];
    EXPECT_EQ(firsts.size(), 4u);
}

TEST(WyUtilText, HourMinuteFormats)
{
    struct Case
    {
        int seconds;
        const char* text;
    };
    // The minute count is seconds / 60 + 1, and the carry into hours comes after that: 3540 gives
    // 59 + 1 = 60 minutes, shown as 01h00m. The negative input reads like zero.
    const std::vector<Case> cases = {
        {0, "00h01m"},     {59, "00h01m"},    {60, "00h02m"},   {539, "00h09m"},  {540, "00h10m"},
        {3539, "00h59m"},  {3540, "01h00m"},  {3599, "01h00m"}, {3600, "01h01m"}, {35999, "10h00m"},
        {35940, "10h00m"}, {36000, "10h01m"}, {-5, "00h01m"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WyUtil::Convert_Hour_Minute_Format(c.seconds, "h", "m"), c.text) << c.seconds;
    // The overloads that take two numbers print them as given, padded to two digits, with no extra
    // minute.
    EXPECT_EQ(WyUtil::Convert_Hour_Minute_Format(3, 45, ":", ""), "03:45");
    EXPECT_EQ(WyUtil::Convert_Hour_Minute_Format(12, 9, "h ", "m"), "12h 09m");
    EXPECT_EQ(WyUtil::Convert_Minute_Second_Format(9, 10, "'", "\""), "09'10\"");
    EXPECT_EQ(WyUtil::Convert_Minute_Second_Format(0, 0, ":", ""), "00:00");
}

TEST(WyUtilText, TruncateCountsCharactersNotBytes)
{
    EXPECT_EQ(WyUtil::TruncateString("abcdef", 3), "abc");
    EXPECT_EQ(WyUtil::TruncateString("ab", 3), "ab");
    EXPECT_EQ(WyUtil::TruncateString("abc", 3), "abc");
    EXPECT_EQ(WyUtil::TruncateString("abc", 0), "");
    EXPECT_EQ(WyUtil::TruncateString("abc", -2), "");
    // Two-byte and three-byte characters are never split.
    EXPECT_EQ(WyUtil::TruncateString("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");
    EXPECT_EQ(WyUtil::TruncateString("\xEB\xB3\xBC\xEB\xA7\x81", 1), "\xEB\xB3\xBC");
}

TEST(WyUtilValues, ClampBounds)
{
    EXPECT_FLOAT_EQ(WyUtil::ClampMax(1.5f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(WyUtil::ClampMax(0.5f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(WyUtil::ClampMin(-0.5f, 0.0f), 0.0f);
    EXPECT_EQ(WyUtil::ClampMin(3, 2), 3);
}

namespace
{
// A lane floor at y = 0 on layer 8 ("Lane") over |x| <= 1; nothing else.
class FakePhysics : public WyPhysicsQueries
{
public:
    int FindLayer(std::string_view name) const override
    {
        return name == "Lane" ? 8 : name == "Ball" ? 9 : -1;
    }
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 std::uint32_t layerMask, glm::vec3& outHitPoint) const override
    {
        lastDirection = direction;
        lastMask = layerMask;
        lastDistance = maxDistance;
        // The fake records the direction but does not use it: it hits when the mask includes layer
        // 8 and the origin is over the slab at or above y = 0.
        if ((layerMask & (1u << 8)) == 0 || std::fabs(origin.x) > 1.0f || origin.y < 0.0f)
            return false;
        outHitPoint = glm::vec3(origin.x, 0.0f, origin.z);
        return true;
    }
    mutable glm::vec3 lastDirection{0.0f};
    mutable std::uint32_t lastMask = 0;
    mutable float lastDistance = 0.0f;
};
} // namespace

TEST(WyUtilPhysics, DownwardRayByLayerName)
{
    FakePhysics physics;
    WyUtil::SetPhysics(&physics);
    // A value that no expected answer has, so it shows whether the call wrote the result.
    glm::vec3 hit(7.0f);
    EXPECT_TRUE(WyUtil::Raycast(glm::vec3(0.5f, 2.0f, 10.0f), "Lane", hit));
    EXPECT_EQ(hit, glm::vec3(0.5f, 0.0f, 10.0f));
    EXPECT_EQ(physics.lastDirection, glm::vec3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(physics.lastMask, 1u << 8) << "only the named layer";
    EXPECT_TRUE(std::isinf(physics.lastDistance));

    hit = glm::vec3(7.0f);
    EXPECT_FALSE(WyUtil::Raycast(glm::vec3(3.0f, 2.0f, 10.0f), "Lane", hit));
    EXPECT_EQ(hit, glm::vec3(0.0f)) << "a miss gives the zero vector";
    hit = glm::vec3(7.0f);
    // This origin is over the floor, so only the unknown layer name can cause the miss.
    EXPECT_FALSE(WyUtil::Raycast(glm::vec3(0.0f, 2.0f, 0.0f), "NoSuchLayer", hit));
    EXPECT_EQ(hit, glm::vec3(0.0f));

    EXPECT_TRUE(WyUtil::IsLayer(9, "Ball"));
    EXPECT_FALSE(WyUtil::IsLayer(8, "Ball"));
    // FindLayer answers -1 for an unknown name, so a plain comparison with the given layer would
    // match here.
    EXPECT_FALSE(WyUtil::IsLayer(-1, "Unknown")) << "an unknown name matches nothing, not -1";

    WyUtil::SetPhysics(nullptr);
    // With no physics set, both helpers answer false instead of using a null pointer.
    EXPECT_FALSE(WyUtil::Raycast(glm::vec3(0.0f, 2.0f, 0.0f), "Lane", hit));
    EXPECT_FALSE(WyUtil::IsLayer(8, "Lane"));
}
