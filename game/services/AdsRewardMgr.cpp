/*
 * Turns placements into shows on the ad network, and the network's reports into broadcast events.
 * The network and its key live in a holder apart from the component, so whoever asks first makes
 * them and they outlast a destroyed manager. The component joins the network as a listener in
 * Awake, drives its clock in Update and leaves it in OnDestroy. ShowAds records the placement for
 * OnShowFailed, while OnRewarded goes by the reward's own name.
 */
#include "game/services/AdsRewardMgr.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/ManagerInstance.h"
#include "game/core/WyEventListener.h"
#include "game/services/AdVideoOverlay.h"
#include "game/services/DesktopServicesConfig.h"

namespace zorvo
{
ZORVO_CLASS_INFO(AdsRewardMgr)

namespace
{
struct NetworkHolder
{
    std::unique_ptr<platform::RewardedAdNetwork> network;
    std::string appKey;
};

NetworkHolder& Holder()
{
    static NetworkHolder holder;
    return holder;
}

void Raise(const char* event, ValueList args = {})
{
    WyEventListener::Broadcast(event, std::move(args));
}
} // namespace

platform::RewardedAdNetwork& AdsRewardMgr::Network()
{
    NetworkHolder& holder = Holder();
    if (!holder.network)
    {
        DesktopServicesConfig config = DesktopServicesConfig::Load();
        // The key is kept even when makeNetwork supplies the network.
        holder.appKey = config.adAppKey;
        if (makeNetwork)
            holder.network = makeNetwork();
        // Also reached when makeNetwork is set but returns null.
        if (!holder.network)
        {
            config.ads.showVideo = &AdVideoOverlay::Show;
            holder.network = std::make_unique<platform::SimulatedAdNetwork>(std::move(config.ads));
        }
    }
    return *holder.network;
}

const std::string& AdsRewardMgr::AppKey()
{
    // Called for its side effect: the key is read from the configuration only when the network is
    // made.
    Network();
    return Holder().appKey;
}

void AdsRewardMgr::ResetNetwork()
{
    // A reference taken from Network must not be used after this; the next call makes a new
    // network, which has no listeners yet.
    Holder() = NetworkHolder{};
}

std::string_view AdsRewardMgr::PlacementName(eAD_PLACEMENT placement)
{
    return EnumName(placement);
}

std::optional<eAD_PLACEMENT> AdsRewardMgr::PlacementNamed(std::string_view name)
{
    return EnumFromName<eAD_PLACEMENT>(name);
}

AdsRewardMgr& AdsRewardMgr::Instance()
{
    return ManagerInstance(instance, "AdsRewardMgr");
}

void AdsRewardMgr::Awake()
{
    // A duplicate gives up its object before it registers anywhere, so events and rewards are not
    // handled twice.
    if (instance && instance.Get() != this)
    {
        SceneObject::Destroy(&GetSceneObject());
        return;
    }
    instance = this;
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    platform::RewardedAdNetwork& network = Network();
    network.SetClientSideCallbacks(true);
    network.Initialize(AppKey());
    network.AddListener(this);
}

void AdsRewardMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
    // Asks the holder instead of Network(), which would make a new network during teardown.
    if (Holder().network)
        Holder().network->RemoveListener(this);
    if (instance.Get() == this)
        instance = Handle<AdsRewardMgr>();
}

void AdsRewardMgr::Update()
{
    if (Holder().network)
        Holder().network->Update(Runtime::Current().GetClock().GetUnscaledTimeD());
}

void AdsRewardMgr::OnApplicationPause(bool paused)
{
    Network().SetPaused(paused);
}

bool AdsRewardMgr::IsAvailable(eAD_PLACEMENT placement) const
{
    return !Network().IsPlacementCapped(PlacementName(placement));
}

void AdsRewardMgr::ShowAds(eAD_PLACEMENT placement)
{
    // A capped placement is dropped silently and CurPlacement keeps its earlier value.
    if (!IsAvailable(placement))
        return;
    // Set before the call, so that a failure reported from within it already finds this placement.
    CurPlacement = placement;
    Network().ShowRewardedVideo(PlacementName(placement));
}

void AdsRewardMgr::OnAvailabilityChanged(bool available)
{
    Initialized = available;
}

void AdsRewardMgr::OnRewarded(const platform::AdReward& reward)
{
    // Routed by the reward's name as the network reports it, not by the placement last shown.
    const std::optional<eAD_PLACEMENT> placement = PlacementNamed(reward.rewardName);
    if (!placement)
        log::Warn("ads: a reward named \"{}\" belongs to no placement; nothing is granted",
                  reward.rewardName.substr(0, 64));
    // An unknown name is treated as StrikeEvent, the case that grants nothing; EVENT_ADS_REWARDED
    // is still raised below.
    switch (placement.value_or(eAD_PLACEMENT::StrikeEvent))
    {
    case eAD_PLACEMENT::MainBonus:
        Raise("EVENT_NET_SEND_RQ_LOBBY_SIDEVIEW_AD_COIN");
        break;
    case eAD_PLACEMENT::FreeBox:
        Raise("EVENT_NET_SEND_RQ_LOBBY_OPEN_FREEBOX", {true, false});
        break;
    case eAD_PLACEMENT::BoxOpen:
        Raise("EVENT_AD_REWARDED_BOX_OPEN");
        break;
    case eAD_PLACEMENT::Refresh:
        Raise("EVENT_NET_SEND_RQ_LOBBY_USER_STORE_REFLASH", {true});
        break;
    case eAD_PLACEMENT::StrikeEvent:
        break;
    case eAD_PLACEMENT::SpareEvent:
        Raise("EVENT_NET_SEND_RQ_GAME_VIEW_AD_BONUS", {true});
        break;
    }
    Raise("EVENT_ADS_REWARDED");
}

void AdsRewardMgr::OnShowFailed(const std::string& description)
{
    Raise("EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE", {description});
    // The failure report names no placement, so the last one shown decides.
    if (CurPlacement == eAD_PLACEMENT::SpareEvent)
        Raise("EVENT_NET_SEND_RQ_GAME_VIEW_AD_BONUS", {false});
    Raise("EVENT_ADS_SHOW_FAILED");
}
} // namespace zorvo
