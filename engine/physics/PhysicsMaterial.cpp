/*
 * Reduces two surfaces to one friction and one bounciness per contact: the modes are ranked down
 * to one, which then combines the two values, so swapping the surfaces changes nothing.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>

namespace zorvo
{
CombineMode ResolveCombine(CombineMode a, CombineMode b)
{
    // Relies on the enum's numbers: Average (0) against Multiply (2) gives Multiply, so 0.5 and
    // 0.4 combine to 0.2.
    return static_cast<int>(a) >= static_cast<int>(b) ? a : b;
}

float CombineValues(float a, float b, CombineMode mode)
{
    switch (mode)
    {
    case CombineMode::Average:
        return (a + b) * 0.5f;
    case CombineMode::Minimum:
        return std::min(a, b);
    case CombineMode::Multiply:
        return a * b;
    case CombineMode::Maximum:
        return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

float CombinedFriction(const PhysicsMaterial& a, const PhysicsMaterial& b)
{
    return CombineValues(a.dynamicFriction, b.dynamicFriction,
                         ResolveCombine(a.frictionCombine, b.frictionCombine));
}

float CombinedBounciness(const PhysicsMaterial& a, const PhysicsMaterial& b)
{
    return CombineValues(a.bounciness, b.bounciness, ResolveCombine(a.bounceCombine, b.bounceCombine));
}

} // namespace zorvo
