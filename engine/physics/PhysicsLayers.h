#pragma once
// The 32 physics layers: optional names and the symmetric ignore matrix that decides which layers
// collide. Owned by a PhysicsWorld (one per running game, so the matrix is global to that game).
// Main thread only.

#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zorvo
{
class PhysicsLayers
{
public:
    static constexpr int kCount = 32;

    // Layer numbers outside 0..31 are a programmer error (asserted) and are ignored in release builds.
    void SetName(int layer, std::string_view name);
    const std::string& Name(int layer) const;
    // The layer with this name, or -1 when no layer has it.
    int Find(std::string_view name) const;
    // Mask of the named layers; unknown names add nothing.
    LayerMask Mask(std::initializer_list<std::string_view> names) const;

    void SetIgnore(int a, int b, bool ignore);
    bool Ignores(int a, int b) const;
    // Layers that layer a collides with.
    LayerMask CollidesWith(int layer) const;

    static bool IsValid(int layer) { return layer >= 0 && layer < kCount; }

private:
    std::array<std::string, kCount> m_names;
    std::array<std::uint32_t, kCount> m_ignore{}; // bit b of row a: a and b never touch
};

} // namespace zorvo
