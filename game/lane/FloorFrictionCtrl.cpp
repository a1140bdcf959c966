#include "game/lane/FloorFrictionCtrl.h"

#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"
#include "game/lane/LaneBody.h"

namespace zorvo
{
namespace
{
bool ReadNumber(const Value& v, float& out)
{
    switch (v.GetKind())
    {
    case Value::Kind::Float: out = v.AsFloat(); return true;
    case Value::Kind::Double: out = static_cast<float>(v.AsDouble()); return true;
    case Value::Kind::Int: out = static_cast<float>(v.AsInt()); return true;
    default: return false;
    }
}
} // namespace

ZORVO_CLASS_INFO(FloorFrictionCtrl, ZORVO_HANDLER(EVENT_FRICTION_CHANGED))

void FloorFrictionCtrl::Awake()
{
    if (!m_physicsMatFloor)
        m_physicsMatFloor = GetSceneObject().GetComponentInChildren<LaneBody>(true);
    if (const LaneBody* floor = m_physicsMatFloor.Get())
    {
        m_fOriginalFriction_Dynamic = floor->Body().Material().dynamicFriction;
        m_fOriginalFriction_Static = floor->Body().Material().staticFriction;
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
    LaneBody* floor = m_physicsMatFloor.Get();
    if (!floor)
        return;
    PhysicsMaterial m = floor->Body().Material();
    m.dynamicFriction = dynamicFriction;
    m.staticFriction = staticFriction;
    floor->Body().SetMaterial(m);
}

void FloorFrictionCtrl::EVENT_FRICTION_CHANGED(const ValueList& arrFriction)
{
    float dynamicFriction = 0.0f;
    float staticFriction = 0.0f;
    if (arrFriction.size() >= 2 && ReadNumber(arrFriction[0], dynamicFriction) && ReadNumber(arrFriction[1], staticFriction))
        SetFrictions(dynamicFriction, staticFriction);
}
} // namespace zorvo
