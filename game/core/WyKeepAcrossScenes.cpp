/*
 * Awake does both registrations, the title event and survival across loads; the flag is read only
 * when the event arrives, so it may change until then.
 */
#include "game/core/WyKeepAcrossScenes.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"

namespace zorvo
{
ZORVO_CLASS_INFO(WyKeepAcrossScenes, ZORVO_HANDLER(EVENT_GO_BACK_TO_TITLE))

void WyKeepAcrossScenes::Awake()
{
    WyEventListener::AddListener("EVENT_GO_BACK_TO_TITLE", this);
    Runtime::Current().KeepAcrossLoads(GetSceneObject());
}

void WyKeepAcrossScenes::EVENT_GO_BACK_TO_TITLE()
{
    if (m_bDestroyWhenGoBackToTitle)
        SceneObject::Destroy(&GetSceneObject());
}
} // namespace zorvo
