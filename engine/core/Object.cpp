#include "engine/core/Object.h"

#include <cassert>
#include <vector>

namespace zorvo
{
namespace
{
struct SlotTable
{
    std::vector<uint32_t> generations{0}; // slot 0 reserved
    std::vector<uint32_t> freeSlots;
    std::vector<bool> used{false};
};

SlotTable& Slots()
{
    static SlotTable table;
    return table;
}
} // namespace

Object::Object()
{
    SlotTable& t = Slots();
    uint32_t slot;
    if (!t.freeSlots.empty())
    {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    }
    else
    {
        slot = static_cast<uint32_t>(t.generations.size());
        t.generations.push_back(0);
        t.used.push_back(false);
    }
    t.used[slot] = true;
    m_id = {slot, ++t.generations[slot]};
}

Object::~Object()
{
    SlotTable& t = Slots();
    assert(t.used[m_id.slot]);
    t.used[m_id.slot] = false;
    ++t.generations[m_id.slot];
    t.freeSlots.push_back(m_id.slot);
}

bool Object::IsAlive(ObjectId id)
{
    const SlotTable& t = Slots();
    return id.slot != 0 && id.slot < t.generations.size() && t.used[id.slot] && t.generations[id.slot] == id.generation;
}
} // namespace zorvo
