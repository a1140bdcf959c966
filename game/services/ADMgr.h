#pragma once
// The ad network's start-up for a scene that carries this component (no code creates it): when its
// object is created it asks for client-side reward callbacks and initialises the network with the
// application key (the same network and key as AdsRewardMgr; initialising twice changes nothing),
// and it passes the app's pause and resume on. It listens to no ad callbacks. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"

namespace zorvo
{
class ADMgr : public Component
{
    ZORVO_CLASS(ADMgr, Component)

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
};
} // namespace zorvo
