#pragma once
// The settings of the desktop's stand-ins for the app store and the ad network: the shipped asset
// "010.config/DesktopServices.json", replaced field by field by the user's
// $XDG_CONFIG_HOME/zorvo-bowling/desktop-services.json when that exists (how a tester injects
// failures without touching the installation). Unknown or malformed fields are logged and keep their
// defaults.
//
//   {"store": {"initDelaySeconds": 0.5, "initFailure": "", "purchaseFailure": "",
//              "unavailableProducts": []},
//    "ads":   {"appKey": "5e0d1b7a", "availabilityDelaySeconds": 1.0, "videoSeconds": 5,
//              "capped": ["Refresh"], "showFailures": {"FreeBox": "No fill"},
//              "rewardNames": {"BoxOpen": "BoxOpen"}, "rewardAmount": 1}}
//
// Failure names are the store's own (platform::NameOf). Main thread.

#include "engine/platform/InAppStore.h"
#include "engine/platform/RewardedAds.h"

#include <string>
#include <string_view>

namespace zorvo
{
struct DesktopServicesConfig
{
    // Only the injected failures, delays and product lists; the ledger, signer and sheet are the
    // caller's.
    platform::SandboxStoreSettings store;
    platform::SimulatedAdSettings ads;
    std::string adAppKey; // the ad network's application key (a setting, never built in)

    // The settings the shipped asset and the user's file give.
    static DesktopServicesConfig Load();
    // `json` over `into`, field by field; `file` names the source in log lines.
    static void Apply(std::string_view json, std::string_view file, DesktopServicesConfig& into);
};
} // namespace zorvo
