#pragma once
// The in-app purchase manager: sells the gold packs of the server's store table through the app
// store's purchase service (platform::InAppStore), sends each purchase's receipt to the game server
// (RQ_LOBBY_BUY_ITEM "GO") and confirms the purchase with the service only once the server has
// answered that it credited the pack. Until then the purchase stays pending with the service and is
// delivered, and sent, again after the next initialisation (in a later run too); the server credits a
// receipt once however often it comes. The game server checks receipts; this manager does not.
//
//   IAPManager::Instance().Initialize();            // the session, on every lobby entry
//   if (!IAPManager::Instance().Purchase(productId)) // false: not initialised or not sold now
//       ... the gold popup enables its buy button again
//
// The service comes from `makeStore` (tests give a fake); unset, it is the desktop's sandbox with
// the in-game purchase sheet, the installation's receipt signer (`receiptSigner`, set by the app
// from the store stand-in of its own server; unset: nothing can be bought) and a pending ledger of
// this game's guest in the user's data folder. Receipt texts are never logged.
//
// Made on first use, kept across scene loads; registers on the bus. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/InAppStore.h"
#include "game/data/ZorvoSocketTables.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zorvo
{
class IAPManager : public Component, public platform::InAppStoreListener
{
    ZORVO_CLASS(IAPManager, Component)

public:
    static constexpr int kTextPurchaseUnavailable = 50432;

    static IAPManager& Instance();
    static IAPManager* Existing() { return instance.Get(); }

    static inline std::function<std::unique_ptr<platform::InAppStore>()> makeStore;
    static inline std::function<std::string(std::string_view productId)> receiptSigner;
    // The pending ledger of the desktop sandbox; empty: the default for this game's guest.
    static inline std::filesystem::path ledgerFile;

    // Brings the manager into existence; after a failed initialisation, starts it again (a failure
    // at one lobby entry is retried at the next).
    void Initialize();
    // False (after the failure message) when the service is not initialised, and when the product is
    // unknown to it or not available to purchase; true when a purchase was started.
    bool Purchase(const std::string& productId);
    void ConfirmPendingPurchase(const std::string& productId);

    bool IsInitialized() const { return m_controller != nullptr; }
    std::optional<platform::StoreInitFailure> InitFailure() const { return m_initFailure; }
    // The gold rows by product id and by store id (the first row kept when an id repeats).
    const std::map<std::string, ZorvoSocket::Store>& dicStoreGoldProductID() const { return m_byProduct; }
    const std::map<int32_t, ZorvoSocket::Store>& dicStoreGoldStoreID() const { return m_byStore; }
    platform::InAppStore* Service() const { return m_store.get(); }

    // The purchase service's callbacks.
    void OnInitialized() override;
    void OnInitializeFailed(platform::StoreInitFailure reason) override;
    platform::PurchaseProcessing ProcessPurchase(const platform::StoreProduct& purchased) override;
    void OnPurchaseFailed(const platform::StoreProduct& product,
                          platform::StorePurchaseFailure reason) override;

    // looked up by name: keep as written
    void EVENT_NET_RECEIVE_LOBBY_BUY_ITEM(bool bSuccess, uint32_t storeID);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline Handle<IAPManager> instance;
    void StartInitialization();

    std::unique_ptr<platform::InAppStore> m_store;
    platform::InAppStore* m_controller = nullptr; // set once initialised
    std::optional<platform::StoreInitFailure> m_initFailure;
    bool m_initializing = false;
    std::map<std::string, ZorvoSocket::Store> m_byProduct;
    std::map<int32_t, ZorvoSocket::Store> m_byStore;
};
} // namespace zorvo
