#pragma once
// Surface properties of one body: friction, bounciness and how they combine with the other surface
// of a contact. Every body holds its own copy (a value, never shared), so changing one body's
// material can never change another's: the trajectory preview's ball and the real ball are apart.

namespace zorvo
{
// Ranked in this order: when two surfaces ask for different modes, the higher-ranked one wins.
enum class CombineMode
{
    Average = 0,
    Minimum = 1,
    Multiply = 2,
    Maximum = 3,
};

struct PhysicsMaterial
{
    float dynamicFriction = 0.6f; // Coulomb coefficient used by the solver, >= 0
    float staticFriction = 0.6f;  // kept and combined like dynamic friction; the solver has one coefficient
    float bounciness = 0.0f;      // restitution 0..1
    CombineMode frictionCombine = CombineMode::Average;
    CombineMode bounceCombine = CombineMode::Average;

    bool operator==(const PhysicsMaterial&) const = default;
};

// The mode that governs a contact between surfaces asking for a and b.
CombineMode ResolveCombine(CombineMode a, CombineMode b);

// Combines two surface values by the resolved mode.
float CombineValues(float a, float b, CombineMode mode);

// The per-contact values the solver uses for two materials.
float CombinedFriction(const PhysicsMaterial& a, const PhysicsMaterial& b);
float CombinedBounciness(const PhysicsMaterial& a, const PhysicsMaterial& b);

} // namespace zorvo
