/*
 * Looks up the lane description among the parents and keeps it as a handle, which LaneRootObject
 * resolves anew on each call.
 */
#include "game/lane/ZorvoLaneSubObject.h"

#include "engine/core/SceneObject.h"
#include "game/lane/ZorvoLaneInfo.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoLaneSubObject)

void ZorvoLaneSubObject::Awake()
{
    ZorvoActor::Awake();
    laneRoot = GetSceneObject().GetComponentInParent<ZorvoLaneInfo>();
}

void ZorvoLaneSubObject::Start()
{
    // Covers an object that was put under its lane after Awake.
    if (!laneRoot)
        laneRoot = GetSceneObject().GetComponentInParent<ZorvoLaneInfo>();
}

SceneObject* ZorvoLaneSubObject::LaneRootObject() const
{
    const ZorvoLaneInfo* info = laneRoot.Get();
    return info ? &info->GetSceneObject() : nullptr;
}
} // namespace zorvo
