/*
 * Gives components their enable switch, routine control and unregistering, working through the
 * current Runtime and its scheduler. SetEnabled sends callbacks only to an awoken component that
 * is not marked destroyed and sits on an active object, and m_enabledCalled keeps OnEnable and
 * OnDisable paired.
 */
#include "engine/core/Component.h"

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace zorvo
{
void detail::LogCallbackException(const Component& c, const char* what, const char* message)
{
    log::Error("{} of a component on '{}' threw: {}", what, c.GetSceneObject().GetName(), message);
}

const ClassInfo& Component::StaticClass()
{
    static const ClassInfo info("Component", nullptr, {}, {});
    return info;
}

Component::~Component()
{
    // A component may be deleted when no runtime is current; there is then nothing to unregister
    // from.
    if (Runtime::HasCurrent())
        Runtime::Current().UnregisterComponent(*this);
}

Transform& Component::GetTransform() const
{
    return m_object->GetTransform();
}

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // Comes before the early return below, so enabling a component on an inactive object still
    // notifies the runtime.
    if (enabled && Runtime::HasCurrent())
        Runtime::Current().StartsDue();
    if (m_destroyed || !m_awoken || !m_object->ActiveInHierarchy())
        return;
    if (enabled && !m_enabledCalled)
    {
        // Set before the callback: if OnEnable calls SetEnabled(false), the nested call finds the
        // flag set and sends OnDisable.
        m_enabledCalled = true;
        Guarded(*this, "OnEnable", [this] { OnEnable(); });
    }
    else if (!enabled && m_enabledCalled)
    {
        m_enabledCalled = false;
        Guarded(*this, "OnDisable", [this] { OnDisable(); });
    }
}

bool Component::IsActiveAndEnabled() const
{
    return m_enabled && m_object->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name)
{
    // A refused routine has run none of its body, because coroutines start suspended here; the
    // caller gets a handle with id 0.
    if (m_destroyed || !m_object->ActiveInHierarchy())
        return {};
    return Runtime::Current().GetRoutines().Start(*this, std::move(routine), std::move(name));
}

RoutineHandle Component::StartRoutine(std::string_view name)
{
    const RoutineEntry* entry = GetClass().FindRoutine(name);
    if (!entry || m_destroyed || !m_object->ActiveInHierarchy())
        return {};
    return Runtime::Current().GetRoutines().Start(*this, entry->make(*this), std::string(name));
}

bool Component::IsRoutineRunning(RoutineHandle h) const
{
    return Runtime::Current().GetRoutines().IsRunning(h);
}
void Component::StopRoutine(RoutineHandle h)
{
    Runtime::Current().GetRoutines().Stop(h);
}
void Component::StopRoutine(std::string_view name)
{
    Runtime::Current().GetRoutines().StopNamed(*this, name);
}
void Component::StopAllRoutines()
{
    Runtime::Current().GetRoutines().StopAll(*this);
}
size_t Component::CountRunningRoutines() const
{
    return Runtime::Current().GetRoutines().CountRunning(*this);
}
} // namespace zorvo
