/*
 * Holds no state of its own: it starts up and pauses the one network that AdsRewardMgr makes on
 * first use.
 */
#include "game/services/ADMgr.h"

#include "game/services/AdsRewardMgr.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ADMgr)

void ADMgr::Awake()
{
    platform::RewardedAdNetwork& network = AdsRewardMgr::Network();
    network.SetClientSideCallbacks(true);
    network.Initialize(AdsRewardMgr::AppKey());
}

void ADMgr::OnApplicationPause(bool paused)
{
    AdsRewardMgr::Network().SetPaused(paused);
}
} // namespace zorvo
