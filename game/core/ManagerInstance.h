#pragma once
// The one way to reach a manager that the game keeps as a single scene component (the sound players,
// and every "made on first use, kept across scene loads" manager after them).
//
// A manager class keeps a `static Handle<T> instance` and an `Instance()` that returns
//     ManagerInstance(instance, "ObjectName");
// and sets `instance = this` in its Awake, so a manager placed in a scene by hand counts as well.
//
// ManagerInstance returns the live manager the handle points at. When there is none (never made, or
// its object went with an unloaded scene) it makes a new root object named objectName in the active
// scene, moves it into the scene that survives every load when life is KeptAcrossLoads (left in the
// active scene for ActiveSceneOnly, so the next use after that scene is gone makes a new one), adds a
// T to it and points the handle at it. The new manager's Awake has run when this returns.
//
// Needs a current Runtime. Main thread only.

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

#include <string>
#include <string_view>

namespace zorvo
{
enum class ManagerLife
{
    KeptAcrossLoads, // lives for the whole run (until destroyed on purpose)
    ActiveSceneOnly  // goes with the scene that was active when it was made
};

template <class T>
T& ManagerInstance(Handle<T>& instance, std::string_view objectName,
                   ManagerLife life = ManagerLife::KeptAcrossLoads)
{
    if (!instance)
    {
        SceneObject* object = SceneObject::Create(std::string(objectName));
        if (life == ManagerLife::KeptAcrossLoads)
            Runtime::Current().KeepAcrossLoads(*object);
        instance = object->AddComponent<T>();
    }
    return *instance.Get();
}
} // namespace zorvo
