/*
 * Implements the stateless helpers for rounding, comparing, picking indices and formatting text,
 * plus layer queries that go through one installed physics adapter. The float, vector and
 * quaternion roundings all end in RoundDouble, so they share its tie and range rules. The layer
 * queries answer false until SetPhysics has installed an adapter.
 */
#include "game/core/WyUtil.h"

#include "engine/platform/GameRandom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace zorvo
{

namespace
{
constexpr std::array<double, 16> kPow10 = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Nearest integer, ties to the even neighbour, whatever the floating-point rounding mode.
double RoundHalfEven(double x)
{
    // Built on floor, so negative ties work too: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3,
    // which is odd, so it gives -2.
    const double lower = std::floor(x);
    const double diff = x - lower;
    if (diff > 0.5)
        return lower + 1.0;
    if (diff < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

bool Near(float l, float r)
{
    // Any comparison with NaN is false, so a NaN component never counts as near, not even to
    // another NaN.
    return std::fabs(static_cast<double>(l) - static_cast<double>(r)) <=
           static_cast<double>(WyUtil::kEqualTolerance);
}

const WyPhysicsQueries*& Physics()
{
    static const WyPhysicsQueries* physics = nullptr;
    return physics;
}

std::string TwoDigits(int v)
{
    std::string s = v <= 9 ? "0" : "";
    return s + std::to_string(v);
}
} // namespace

double WyUtil::RoundDouble(double value, int digits)
{
    // The clamp also keeps the index inside the 16 entries of the table.
    const double scale = kPow10[static_cast<std::size_t>(std::clamp(digits, 0, 15))];
    // Negated so that NaN, for which every comparison is false, takes this return as well. Doubles
    // this large have no fractional part to round.
    if (!(std::fabs(value) < 1e16))
        return value; // large or not a number: left as it is
    // For example 0.125 with 2 digits scales to 12.5, ties to the even 12 and returns 0.12.
    return RoundHalfEven(value * scale) / scale;
}

float WyUtil::RoundFloat(int digits, float value)
{
    return static_cast<float>(RoundDouble(static_cast<double>(value), digits));
}

glm::vec3 WyUtil::RoundFloat(int digits, const glm::vec3& v)
{
    return {RoundFloat(digits, v.x), RoundFloat(digits, v.y), RoundFloat(digits, v.z)};
}

glm::quat WyUtil::RoundFloat(int digits, const glm::quat& q)
{
    glm::quat r;
    r.x = RoundFloat(digits, q.x);
    r.y = RoundFloat(digits, q.y);
    r.z = RoundFloat(digits, q.z);
    r.w = RoundFloat(digits, q.w);
    return r;
}

bool WyUtil::IsEqualVector3(const glm::vec3& l, const glm::vec3& r)
{
    return Near(l.x, r.x) && Near(l.y, r.y) && Near(l.z, r.z);
}

bool WyUtil::IsEqualAngularVelocity(const glm::vec3& l, const glm::vec3& r)
{
    return IsEqualVector3(l, r);
}

bool WyUtil::IsEqualQuaternion(const glm::quat& l, const glm::quat& r)
{
    return Near(l.x, r.x) && Near(l.y, r.y) && Near(l.z, r.z) && Near(l.w, r.w);
}

void WyUtil::SetPhysics(const WyPhysicsQueries* physics)
{
    Physics() = physics;
}

bool WyUtil::Raycast(const glm::vec3& origin, std::string_view inLayer, glm::vec3& outHitPoint)
{
    // Cleared first so that every false return leaves the zero vector.
    outHitPoint = glm::vec3(0.0f);
    const WyPhysicsQueries* physics = Physics();
    if (physics == nullptr)
        return false;
    const int layer = physics->FindLayer(inLayer);
    // Rejects the -1 of an unknown name and keeps the shift below within the 32 bits of the mask.
    if (layer < 0 || layer > 31)
        return false;
    glm::vec3 hit(0.0f);
    if (!physics->Raycast(origin, glm::vec3(0.0f, -1.0f, 0.0f), std::numeric_limits<float>::infinity(),
                          1u << static_cast<unsigned>(layer), hit))
        return false;
    outHitPoint = hit;
    return true;
}

bool WyUtil::IsLayer(int layer, std::string_view name)
{
    const WyPhysicsQueries* physics = Physics();
    const int named = physics ? physics->FindLayer(name) : -1;
    // The check on named stops a layer of -1 from matching an unknown name.
    return named >= 0 && layer == named;
}

std::vector<int> WyUtil::RandomArrayIndex(int indexAllCount, int needIndexCount)
{
    std::vector<int> pool;
    for (int i = 0; i < indexAllCount; ++i)
        pool.push_back(i);
    // Capping at the number of indices means the pool is never empty inside the loop, where its
    // size is the divisor.
    const int count = std::clamp(needIndexCount, 0, std::max(indexAllCount, 0));
    std::vector<int> picked;
    picked.reserve(static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n)
    {
        // Exactly one draw is made per pick, whatever the pool size; changing that would shift
        // what later users of the generator receive.
        const int r = platform::GameRandom::IntInclusive(0, 2147483646);
        const std::size_t at = static_cast<std::size_t>(r) % pool.size();
        picked.push_back(pool[at]);
        // Erasing keeps the remaining indices in ascending order; swapping in the last one instead
        // would give other picks for the same draws.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return picked;
}

std::string WyUtil::Convert_Hour_Minute_Format(int iHour, int iMinute, std::string_view strAfterHour,
                                               std::string_view strAfterMinute)
{
    return TwoDigits(iHour).append(strAfterHour).append(TwoDigits(iMinute)).append(strAfterMinute);
}

std::string WyUtil::Convert_Hour_Minute_Format(int iSoconds, std::string_view strAfterHour,
                                               std::string_view strAfterMinute)
{
    const int seconds = std::max(iSoconds, 0);
    int hours = seconds / 3600;
    // 7325 s gives 2 hours and 125 s left, so 2 + 1 = 3 minutes; 0 s gives 1 minute.
    int minutes = (seconds % 3600) / 60 + 1;
    if (minutes == 60)
    {
        hours += 1;
        minutes = 0;
    }
    return Convert_Hour_Minute_Format(hours, minutes, strAfterHour, strAfterMinute);
}

std::string WyUtil::Convert_Minute_Second_Format(int iMinute, int iSecond, std::string_view strAfterMinute,
                                                 std::string_view strAfterSecond)
{
    return TwoDigits(iMinute).append(strAfterMinute).append(TwoDigits(iSecond)).append(strAfterSecond);
}

std::string WyUtil::TruncateString(std::string_view str, int baseLength)
{
    const std::size_t keep = static_cast<std::size_t>(std::max(baseLength, 0));
    std::size_t characters = 0;
    for (std::size_t i = 0; i < str.size(); ++i)
    {
        // A character starts at every byte that is not a UTF-8 continuation byte.
        if ((static_cast<unsigned char>(str[i]) & 0xC0u) != 0x80u)
        {
            // The cut falls where the first surplus character starts, so all bytes of the last
            // kept one stay: "héllo" cut to 2 stops at byte 3 and gives "hé". A length of zero or
            // less gives an empty string.
            if (characters == keep)
                return std::string(str.substr(0, i));
            ++characters;
        }
    }
    return std::string(str);
}
} // namespace zorvo
