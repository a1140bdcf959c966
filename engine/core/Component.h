#pragma once
// A component: behaviour attached to one SceneObject, which owns it.
//
// Lifecycle, in the order the engine calls it (docs/frame-order.md):
//   Awake        once, when the component exists and its object is active in the hierarchy
//                (for an object created inactive: when it first becomes active)
//   OnEnable     whenever it becomes enabled while its object is active (after Awake)
//   Start        once, before the first FixedUpdate or Update it receives
//   FixedUpdate  every fixed step; Update and LateUpdate every frame (active and enabled only)
//   OnDisable    when disabled, deactivated or before destruction (if it was enabled)
//   OnDestroy    once, at the frame's destruction point (or when its scene unloads)
//   OnApplicationPause(paused), OnApplicationQuit: sent to every live component
// Routines belong to their component: they stop when its object is deactivated or destroyed, not
// when the component is disabled. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace zorvo
{
class SceneObject;
class Transform;
class Runtime;

class Component : public Object
{
public:
    Component() = default;
    ~Component() override;

    static const ClassInfo& StaticClass();
    virtual const ClassInfo& GetClass() const { return StaticClass(); }

    SceneObject& GetSceneObject() const { return *m_object; }
    Transform& GetTransform() const;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return m_destroyed; }

    // Routines. The name is what StopRoutine(name) matches; a routine started by name gets that name.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    // Looks the routine up in the class table (own class, then bases); an invalid handle when absent.
    RoutineHandle StartRoutine(std::string_view name);
    bool HasRoutine(std::string_view name) const { return GetClass().FindRoutine(name) != nullptr; }
    bool IsRoutineRunning(RoutineHandle h) const;
    void StopRoutine(RoutineHandle h);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    size_t CountRunningRoutines() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class SceneObject;
    friend class Runtime;

    SceneObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false; // OnEnable was sent and OnDisable not yet
    bool m_destroyed = false;     // destruction requested
    bool m_destroyCalled = false; // OnDisable/OnDestroy were sent
    size_t m_runtimeIndex = 0;
    size_t m_unstartedIndex = 0;
    std::uint8_t m_phases = 0xff; // detail::Phase bits: the per-frame calls its class may have
    size_t m_phaseIndex[3] = {0, 0, 0};
};

namespace detail
{
enum Phase : std::uint8_t
{
    kPhaseFixedUpdate = 1,
    kPhaseUpdate = 2,
    kPhaseLateUpdate = 4,
    kAllPhases = 7
};

// Whether T or a class between it and Component declares the call: if none does, the call can only
// reach Component's empty one, and the frame leaves the component out of that walk. Where it cannot
// be told (a final class, an override T keeps private) the call is assumed.
template <class T> struct PhaseProbe : T
{
    static constexpr std::uint8_t Phases()
    {
        std::uint8_t phases = 0;
        if constexpr (requires { &PhaseProbe::FixedUpdate; })
        {
            if (!std::is_same_v<decltype(&PhaseProbe::FixedUpdate), void (Component::*)()>)
                phases |= kPhaseFixedUpdate;
        }
        else
            phases |= kPhaseFixedUpdate;
        if constexpr (requires { &PhaseProbe::Update; })
        {
            if (!std::is_same_v<decltype(&PhaseProbe::Update), void (Component::*)()>)
                phases |= kPhaseUpdate;
        }
        else
            phases |= kPhaseUpdate;
        if constexpr (requires { &PhaseProbe::LateUpdate; })
        {
            if (!std::is_same_v<decltype(&PhaseProbe::LateUpdate), void (Component::*)()>)
                phases |= kPhaseLateUpdate;
        }
        else
            phases |= kPhaseLateUpdate;
        return phases;
    }
};

template <class T> constexpr std::uint8_t PhasesOf()
{
    if constexpr (std::is_final_v<T>)
        return kAllPhases;
    else
        return PhaseProbe<T>::Phases();
}
} // namespace detail
} // namespace zorvo
