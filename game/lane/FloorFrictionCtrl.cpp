/*
 * Lets an event change a floor collider's friction while the component lives and undoes the change
 * at the end. Awake finds the floor and records its two values, and the event handler and
 * OnDestroy both write through SetFrictions. Without a floor, SetFrictions does nothing.
 */
#include "game/lane/FloorFrictionCtrl.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/core/WyEventListener.h"

namespace zorvo
{
namespace
{
// Leaves out untouched for kinds other than Float, Double and Int, so the result must be checked
// before out is used.
bool ReadNumber(const Value& v, float& out)
{
    switch (v.GetKind())
    {
    case Value::Kind::Float:
        out = v.AsFloat();
        return true;
    case Value::Kind::Double:
        out = static_cast<float>(v.AsDouble());
        return true;
    case Value::Kind::Int:
        out = static_cast<float>(v.AsInt());
        return true;
    default:
        return false;
    }
}
} // namespace

ZORVO_CLASS_INFO(FloorFrictionCtrl, ZORVO_HANDLER(EVENT_FRICTION_CHANGED))

void FloorFrictionCtrl::Awake()
{
    if (!m_physicsMatFloor)
        m_physicsMatFloor = GetSceneObject().GetComponentInChildren<Collider>(true);
    if (const Collider* floor = m_physicsMatFloor.Get())
    {
        m_fOriginalFriction_Dynamic = floor->Material().dynamicFriction;
        m_fOriginalFriction_Static = floor->Material().staticFriction;
    }
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void FloorFrictionCtrl::OnDestroy()
{
    WyEventListener::RemoveListener(this);
    SetFrictions(m_fOriginalFriction_Dynamic, m_fOriginalFriction_Static);
}

void FloorFrictionCtrl::SetFrictions(float dynamicFriction, float staticFriction)
{
    Collider* floor = m_physicsMatFloor.Get();
    if (!floor)
        return;
    // Edits a copy of the whole material, so its other values go back unchanged.
    PhysicsMaterial m = floor->Material();
    m.dynamicFriction = dynamicFriction;
    m.staticFriction = staticFriction;
    floor->SetMaterial(m);
}

void FloorFrictionCtrl::EVENT_FRICTION_CHANGED(const ValueList& arrFriction)
{
    float dynamicFriction = 0.0f;
    float staticFriction = 0.0f;
    // Both numbers must be read before anything is written, so a short list or a non-number
    // changes nothing; entries past the second are ignored.
    if (arrFriction.size() >= 2 && ReadNumber(arrFriction[0], dynamicFriction) &&
        ReadNumber(arrFriction[1], staticFriction))
        SetFrictions(dynamicFriction, staticFriction);
}
} // namespace zorvo
