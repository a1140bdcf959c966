/*
 * Tells the lane root about a ball's first touch and ignores further touches by the same collider.
 */
#include "game/lane/ZorvoGutter.h"

#include "engine/core/SceneObject.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoGutter)

void ZorvoGutter::OnCollisionEnter(Collider& other, const Collision&)
{
    if (other.GetSceneObject().GetLayer() != MyGlobals::LayerBall || m_announcedBall.Get() == &other)
        return;
    // Just the latest collider is kept, so another ball is announced in turn.
    m_announcedBall = &other;
    if (SceneObject* root = LaneRootObject())
        WyEventListener::BroadcastToTarget("EVENT_HIT_GUTTER", root);
}
} // namespace zorvo
