/*
 * Keeps every shared entry in one string-keyed table that all the functions go through, whether
 * the entry holds a component handle or a copied value.
 */
#include "game/core/WyShareObject.h"

namespace zorvo
{
std::map<std::string, WyShareObject::Entry, std::less<>>& WyShareObject::Table()
{
    static std::map<std::string, Entry, std::less<>> table;
    return table;
}

const WyShareObject::Entry* WyShareObject::Find(std::string_view key)
{
    const auto& t = Table();
    // The transparent std::less<> lets a string_view be looked up without building a std::string.
    const auto it = t.find(key);
    return it == t.end() ? nullptr : &it->second;
}

void WyShareObject::Set(std::string_view inKey, Component* inVal)
{
    Entry e;
    e.component = Handle<Component>(inVal);
    Table().insert_or_assign(std::string(inKey), std::move(e));
}

void WyShareObject::Remove(std::string_view inKey)
{
    auto& t = Table();
    if (const auto it = t.find(inKey); it != t.end())
        t.erase(it);
}

void WyShareObject::Remove(std::string_view inKey, const Component* owner)
{
    auto& t = Table();
    const auto it = t.find(inKey);
    if (it != t.end() && owner != nullptr && it->second.component.GetId() == owner->GetId())
        t.erase(it);
}

bool WyShareObject::Has(std::string_view inKey)
{
    // Tests the entry, not its content: a key whose component is gone still counts, although Get
    // returns null for it.
    return Find(inKey) != nullptr;
}

void WyShareObject::Clear()
{
    Table().clear();
}
} // namespace zorvo
