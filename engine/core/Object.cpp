/*
 * Gives each object a slot and generation, reusing the last freed slot first.
 */
#include "engine/core/Object.h"

namespace zorvo
{
namespace
{
std::vector<uint32_t>& FreeSlots()
{
    static std::vector<uint32_t> slots;
    return slots;
}
} // namespace

Object::Object()
{
    auto& generations = detail::g_slotGenerations;
    auto& freeSlots = FreeSlots();
    uint32_t slot;
    if (!freeSlots.empty())
    {
        slot = freeSlots.back();
        freeSlots.pop_back();
    }
    else
    {
        slot = static_cast<uint32_t>(generations.size());
        generations.push_back(0);
    }
    // A new slot goes from 0 to 1, to 2 on destruction and to 3 on reuse, so an old id holding 1
    // stops matching.
    m_id = {slot, ++generations[slot]};
}

Object::~Object()
{
    ++detail::g_slotGenerations[m_id.slot];
    FreeSlots().push_back(m_id.slot);
}
} // namespace zorvo
