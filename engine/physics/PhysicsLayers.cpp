/*
 * Holds the name of each layer and one 32-bit ignore row per layer. Names resolve to numbers
 * through Find, which Mask uses to build query masks. SetIgnore writes both rows of a pair, so
 * Ignores and CollidesWith can each read a single row and agree whichever layer comes first.
 */
#include "engine/physics/PhysicsLayers.h"

#include <cassert>

namespace zorvo
{
void PhysicsLayers::SetName(int layer, std::string_view name)
{
    assert(IsValid(layer));
    if (IsValid(layer))
        m_names[static_cast<std::size_t>(layer)] = std::string(name);
}

const std::string& PhysicsLayers::Name(int layer) const
{
    static const std::string empty;
    return IsValid(layer) ? m_names[static_cast<std::size_t>(layer)] : empty;
}

int PhysicsLayers::Find(std::string_view name) const
{
    // Unnamed layers hold an empty string, so an empty search would otherwise return the first of
    // them.
    if (name.empty())
        return -1;
    for (int i = 0; i < kCount; ++i)
        if (m_names[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

LayerMask PhysicsLayers::Mask(std::initializer_list<std::string_view> names) const
{
    LayerMask mask = 0;
    for (const std::string_view name : names)
        if (const int layer = Find(name); layer >= 0)
            mask |= LayerBit(layer);
    return mask;
}

void PhysicsLayers::SetIgnore(int a, int b, bool ignore)
{
    assert(IsValid(a) && IsValid(b));
    if (!IsValid(a) || !IsValid(b))
        return;
    auto& rowA = m_ignore[static_cast<std::size_t>(a)];
    auto& rowB = m_ignore[static_cast<std::size_t>(b)];
    if (ignore)
    {
        rowA |= LayerBit(b);
        rowB |= LayerBit(a);
    }
    else
    {
        rowA &= ~LayerBit(b);
        rowB &= ~LayerBit(a);
    }
}

bool PhysicsLayers::Ignores(int a, int b) const
{
    // An invalid layer touches nothing, in line with the empty mask CollidesWith returns for it.
    if (!IsValid(a) || !IsValid(b))
        return true;
    return (m_ignore[static_cast<std::size_t>(a)] & LayerBit(b)) != 0;
}

LayerMask PhysicsLayers::CollidesWith(int layer) const
{
    // Ignoring only layer 2 makes the row 0b100 and the result 0xfffffffb.
    return IsValid(layer) ? ~m_ignore[static_cast<std::size_t>(layer)] : 0;
}

} // namespace zorvo
