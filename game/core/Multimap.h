#pragma once
// A map from key to an ordered collection of values. Reading a key that is absent creates an empty
// collection under it (the bus relies on that: a raise of an unknown name leaves an empty list).

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorvo
{
struct StringHash
{
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <class K, class V> class Multimap
{
public:
    using Map = std::unordered_map<K, std::vector<V>, StringHash, std::equal_to<>>;

    template <class Key> std::vector<V>& Item(const Key& key)
    {
        auto it = m_map.find(key);
        if (it == m_map.end())
            it = m_map.emplace(K(key), std::vector<V>()).first;
        return it->second;
    }
    template <class Key> void Add(const Key& key, V value) { Item(key).push_back(std::move(value)); }
    // Removes the first value equal to the given one; the key stays even when its list empties.
    template <class Key> bool Remove(const Key& key, const V& value)
    {
        auto it = m_map.find(key);
        if (it == m_map.end())
            return false;
        auto v = std::find(it->second.begin(), it->second.end(), value);
        if (v == it->second.end())
            return false;
        it->second.erase(v);
        return true;
    }
    template <class Key> void RemoveAll(const Key& key)
    {
        if (auto it = m_map.find(key); it != m_map.end())
            m_map.erase(it);
    }
    void Clear() { m_map.clear(); }
    template <class Key> bool ContainsKey(const Key& key) const { return m_map.find(key) != m_map.end(); }
    template <class Key> bool ContainsValue(const Key& key, const V& value) const
    {
        auto it = m_map.find(key);
        return it != m_map.end() &&
               std::find(it->second.begin(), it->second.end(), value) != it->second.end();
    }
    std::vector<K> Keys() const
    {
        std::vector<K> keys;
        for (const auto& [k, v] : m_map)
            keys.push_back(k);
        return keys;
    }
    size_t Count() const { return m_map.size(); }
    auto begin() { return m_map.begin(); }
    auto end() { return m_map.end(); }
    auto begin() const { return m_map.begin(); }
    auto end() const { return m_map.end(); }

private:
    Map m_map;
};
} // namespace zorvo
