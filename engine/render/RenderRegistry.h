#pragma once
// The live render components of one kind (cameras, lights, mesh renderers...), in the order they
// were enabled; SceneRenderer walks these lists each frame instead of the whole scene tree.
// A component adds itself in OnEnable and removes itself in OnDisable and in its destructor, so
// the list never holds a component that is gone (which is why plain pointers are safe here).
// Main thread only.

#include <algorithm>
#include <vector>

namespace zorvo::render
{
template <class T> class RenderRegistry
{
public:
    static void Add(T* component)
    {
        auto& list = List();
        if (std::find(list.begin(), list.end(), component) == list.end())
            list.push_back(component);
    }
    static void Remove(T* component) { std::erase(List(), component); }
    static const std::vector<T*>& All() { return List(); }

private:
    static std::vector<T*>& List()
    {
        static std::vector<T*> list;
        return list;
    }
};
} // namespace zorvo::render
