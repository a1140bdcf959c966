#include "game/lane/props/ShadowProjectorCtrl.h"

#include "engine/core/SceneObject.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ShadowProjectorCtrl)

void ShadowProjectorCtrl::Awake()
{
    m_vlocalPosFromTarget = GetTransform().GetPosition();
}

void ShadowProjectorCtrl::SetTarget(SceneObject* target)
{
    m_transFollowTarget = target;
}

void ShadowProjectorCtrl::ResetPositionAndTarget(SceneObject* target)
{
    GetTransform().SetPosition(m_vlocalPosFromTarget);
    SetTarget(target);
}

void ShadowProjectorCtrl::LateUpdate()
{
    if (const SceneObject* target = m_transFollowTarget.Get(); target && !target->IsDestroyed())
        GetTransform().SetLocalPosition(target->GetTransform().GetLocalPosition() + m_vlocalPosFromTarget);
}
} // namespace zorvo
