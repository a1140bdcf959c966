#include "game/net/session/ZorvoNetFamilies.h"

#include "engine/core/SceneObject.h"
#include "game/net/session/ZorvoNetManager.h"

namespace zorvo
{
void AddNetFamilies(ZorvoNetManager& net)
{
    // The lobby session and profile commands are the manager's own (ZorvoNetManagerLobby.cpp).
    // One line per family, in this form:
    //     net.GetSceneObject().AddComponent<SomeFamilyNet>();
    (void)net;
}
} // namespace zorvo
