#pragma once
// Rewarded video ads under named placements (eAD_PLACEMENT; the name given to the ad network is the
// member's name), through the ad network (platform::RewardedAdNetwork). Answers whether a placement
// may be shown (IsAvailable: not capped), shows it (ShowAds), and when the network reports a reward
// sends the grant that belongs to the reward's name:
//
//   MainBonus   EVENT_NET_SEND_RQ_LOBBY_SIDEVIEW_AD_COIN
//   FreeBox     EVENT_NET_SEND_RQ_LOBBY_OPEN_FREEBOX(ad true, gold false)
//   BoxOpen     EVENT_AD_REWARDED_BOX_OPEN (the bag popups make their own request of it)
//   Refresh     EVENT_NET_SEND_RQ_LOBBY_USER_STORE_REFLASH(true)
//   StrikeEvent nothing
//   SpareEvent  EVENT_NET_SEND_RQ_GAME_VIEW_AD_BONUS(true)
//
// then EVENT_ADS_REWARDED. A reward whose name is no placement's grants nothing (and is logged). A
// failed show opens the message popup with the network's description (for SpareEvent the bonus is
// then answered as not watched) and raises EVENT_ADS_SHOW_FAILED; a video closed before its end
// grants nothing and shows nothing. The grants are the client's word: the server's protocol takes
// them as they come.
//
// The network comes from `makeNetwork` (tests give a fake); unset, the desktop's simulated network
// with the video overlay and the settings of DesktopServicesConfig. ADMgr shares the same network.
// Made on first use, kept across scene loads. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/platform/RewardedAds.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zorvo
{
ZORVO_ENUM(eAD_PLACEMENT, MainBonus, FreeBox, BoxOpen, Refresh, StrikeEvent, SpareEvent)

class AdsRewardMgr : public Component, public platform::RewardedAdListener
{
    ZORVO_CLASS(AdsRewardMgr, Component)

public:
    static AdsRewardMgr& Instance();
    static AdsRewardMgr* Existing() { return instance.Get(); }

    static inline std::function<std::unique_ptr<platform::RewardedAdNetwork>()> makeNetwork;
    // The one network of this run (made on first call) and its application key.
    static platform::RewardedAdNetwork& Network();
    static const std::string& AppKey();
    // Forgets the network and its key (tests).
    static void ResetNetwork();

    // The placement's name for the network ("MainBonus"), and back (exact case; nothing otherwise).
    static std::string_view PlacementName(eAD_PLACEMENT placement);
    static std::optional<eAD_PLACEMENT> PlacementNamed(std::string_view name);

    eAD_PLACEMENT CurPlacement = eAD_PLACEMENT::MainBonus; // of the last ad actually shown
    bool Initialized = false; // the network's last report of rewarded-video availability

    bool IsAvailable(eAD_PLACEMENT placement) const;
    void ShowAds(eAD_PLACEMENT placement);

    void OnAvailabilityChanged(bool available) override;
    void OnRewarded(const platform::AdReward& reward) override;
    void OnShowFailed(const std::string& description) override;
    void OnClosed() override {}
    void OnEnded() override {}

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    static inline Handle<AdsRewardMgr> instance;
};
} // namespace zorvo
