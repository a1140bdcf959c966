/*
 * Turns the game's calls into public lists and flags, and calls the game's listeners straight from
 * the test's own call, with no queue or delay. For the store the order is Initialize, which keeps
 * the catalogue and listener, then FinishInit, which builds the products from it, then Deliver.
 * For adverts, listeners register first and each network event goes to all of them in turn.
 * Listeners are plain pointers that the fakes don't own, so they must stay alive while events are
 * sent.
 */
#pragma once
// Headless fakes of the app store's purchase service and of the ad network: each records what the
// game asked of it, and the test plays the service's side (finish or fail the initialisation,
// deliver a purchase, report a reward or a failure) when it wants to.

#include "engine/platform/InAppStore.h"
#include "engine/platform/RewardedAds.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace zorvo::test
{
class FakeInAppStore : public platform::InAppStore
{
public:
    // Gives no answer by itself, so a test can look at the game while the store is still starting.
    // Another call replaces the catalogue and listener.
    void Initialize(std::vector<platform::StoreProductDefinition> catalogue,
                    platform::InAppStoreListener* l) override
    {
        ++initializeCount;
        definitions = std::move(catalogue);
        listener = l;
    }
    // Finds nothing until FinishInit has run. The pointer leads into `products`, so the next
    // FinishInit invalidates it.
    const platform::StoreProduct* FindProduct(std::string_view id) const override
    {
        for (const platform::StoreProduct& p : products)
            if (p.definitionId == id)
                return &p;
        return nullptr;
    }
    void InitiatePurchase(std::string_view id) override { started.emplace_back(id); }
    void ConfirmPendingPurchase(std::string_view id) override { confirmed.emplace_back(id); }

    // The service's side.
    void FinishInit(const std::set<std::string>& unavailable = {})
    {
        products.clear();
        for (const auto& d : definitions)
            products.push_back({d.id, !unavailable.count(d.id), {}});
        listener->OnInitialized();
    }
    platform::PurchaseProcessing Deliver(const std::string& id, const std::string& receipt)
    {
        // Needs no earlier InitiatePurchase, so a test can also deliver a purchase the game did
        // not just start. The listener's decision is returned for checking.
        return listener->ProcessPurchase(platform::StoreProduct{id, true, receipt});
    }

    std::vector<platform::StoreProductDefinition> definitions;
    std::vector<platform::StoreProduct> products;
    platform::InAppStoreListener* listener = nullptr;
    std::vector<std::string> started, confirmed;
    int initializeCount = 0;
};

class FakeAdNetwork : public platform::RewardedAdNetwork
{
public:
    void SetClientSideCallbacks(bool enabled) override { clientCallbacks = enabled; }
    void Initialize(const std::string& key) override { keys.push_back(key); }
    void AddListener(platform::RewardedAdListener* l) override { listeners.push_back(l); }
    void RemoveListener(platform::RewardedAdListener* l) override
    {
        // Drops every registration of this listener; an unknown one changes nothing.
        listeners.erase(std::remove(listeners.begin(), listeners.end(), l), listeners.end());
    }
    bool IsPlacementCapped(std::string_view p) const override { return capped.count(std::string(p)) > 0; }
    void ShowRewardedVideo(std::string_view p) override { shown.emplace_back(p); }
    void SetPaused(bool p) override { paused = p; }

    // The network's side.
    void Reward(const std::string& rewardName)
    {
        // Listeners must not register or unregister during the callback, as that would upset this
        // loop. The reward names the placement shown last, or an empty one if none was.
        for (auto* l : listeners)
            l->OnRewarded({shown.empty() ? std::string() : shown.back(), rewardName, 1});
    }
    void FailShow(const std::string& description)
    {
        for (auto* l : listeners)
            l->OnShowFailed(description);
    }
    void Available(bool a)
    {
        for (auto* l : listeners)
            l->OnAvailabilityChanged(a);
    }

    std::set<std::string> capped;
    std::vector<std::string> shown, keys;
    std::vector<platform::RewardedAdListener*> listeners;
    bool clientCallbacks = false;
    bool paused = false;
};
} // namespace zorvo::test
