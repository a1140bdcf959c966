/*
 * Builds the one persistent network object and starts the sign-in from the title. A short-lived
 * title component waits, calls Network so that the managers exist to hear the event, and only then
 * broadcasts EVENT_NET_LOGIN.
 */
#include "game/net/session/NetSession.h"

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"
#include "game/net/session/ZorvoNetManager.h"
#include "game/net/session/ZorvoSocketManager.h"

namespace zorvo
{
namespace
{
// Waits until the title's bar has started (it starts one second after the title), then signs in.
class TitleNetLogin : public Component
{
    ZORVO_CLASS(TitleNetLogin, Component)

protected:
    void Start() override { StartRoutine(Login()); }

private:
    Routine Login()
    {
        co_await WaitRealSeconds{1.1f};
        NetSession::Network();
        WyEventListener::Broadcast("EVENT_NET_LOGIN");
    }
};
ZORVO_CLASS_INFO(TitleNetLogin)
} // namespace

SceneObject& NetSession::Network()
{
    Runtime& runtime = Runtime::Current();
    // Later calls end here, so changes to transport or localServerUrl after the first call have no
    // effect on the existing object.
    if (SceneObject* found = runtime.FindObject(kObjectName))
        return *found;
    SceneObject* object = SceneObject::Create(kObjectName);
    runtime.KeepAcrossLoads(*object);
    object->SetActive(false); // the scene data before the managers wake
    ZorvoSocketManager* soc = object->AddComponent<ZorvoSocketManager>();
    soc->transport = transport;
    ZorvoNetManager* net = object->AddComponent<ZorvoNetManager>();
    // Must happen while the object is inactive, because waking ZorvoNetManager already starts its
    // first state.
    if (!localServerUrl.empty())
        net->UrlList[static_cast<size_t>(ZorvoNetManager::SERVER_URL::LOCAL)] = localServerUrl;
    object->SetActive(true);
    return *object;
}

void NetSession::StartFromTitle()
{
    if (!signInOnTitle)
        return;
    SceneObject::Create("TitleNetLogin")->AddComponent<TitleNetLogin>();
}
} // namespace zorvo
