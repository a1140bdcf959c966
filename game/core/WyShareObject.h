#pragma once
// A process-wide registry through which managers find each other by string key ("RES_MANAGER",
// "SOC_MANAGER", "NET_MANAGER", "GAME_MASTER", "LobbyMgr", "ItemBoxMgr", "ZorvoPinManager") and the
// bowler shares the current roll's flags ("gm_roll_info").
//
// A component is held by a weak handle: once it is destroyed, Get gives nothing even if its owner
// forgot to Remove the key. Any other value (a plain record, a bit set) is held by copy.
//
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <any>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace zorvo
{
class WyShareObject
{
public:
    WyShareObject() = delete;

    // Stores or replaces the entry of the key: a component by weak handle (null stores an empty
    // handle), anything else by copy.
    static void Set(std::string_view inKey, Component* inVal);
    template <class T>
    requires(!std::is_pointer_v<std::decay_t<T>>) static void Set(std::string_view inKey, T&& inVal)
    {
        Entry e;
        e.value = std::any(std::forward<T>(inVal));
        Table().insert_or_assign(std::string(inKey), std::move(e));
    }

    // Removes the entry when present.
    static void Remove(std::string_view inKey);
    // Removes the entry only while it refers to `owner` (a manager leaving must not drop a newer one's
    // entry). Works during the owner's OnDestroy.
    static void Remove(std::string_view inKey, const Component* owner);
    static bool Has(std::string_view inKey);
    static void Clear();

    // The component under the key as a T, or null when the key is absent, the entry is not a T, or
    // the component is gone. Use at once; keep a Handle<T> across frames.
    template <class T>
    requires std::is_base_of_v<Component, T>
    static T* Get(std::string_view inKey)
    {
        const Entry* e = Find(inKey);
        if (e == nullptr)
            return nullptr;
        Component* c = e->component.Get();
        return c != nullptr && !c->IsDestroyed() ? dynamic_cast<T*>(c) : nullptr;
    }
    // A copy of the value under the key, or nothing when absent or of another type.
    template <class T>
    requires(!std::is_base_of_v<Component, T>) static std::optional<T> Get(std::string_view inKey)
    {
        const Entry* e = Find(inKey);
        if (e == nullptr)
            return std::nullopt;
        if (const T* v = std::any_cast<T>(&e->value))
            return *v;
        return std::nullopt;
    }

private:
    struct Entry
    {
        Handle<Component> component;
        std::any value;
    };
    static std::map<std::string, Entry, std::less<>>& Table();
    static const Entry* Find(std::string_view key);
};
} // namespace zorvo
