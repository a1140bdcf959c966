/*
 * Carries a purchase from catalogue to confirmation between the store service and the game server.
 * Awake registers on the event bus and calls StartInitialization, which builds the catalogue;
 * OnInitialized then sets m_controller, which Purchase needs. A completed purchase arrives in
 * ProcessPurchase, which broadcasts the receipt and leaves the purchase pending. The server's
 * answer comes back as EVENT_NET_RECEIVE_LOBBY_BUY_ITEM and leads to ConfirmPendingPurchase.
 * m_byProduct serves the way out, by product id, and m_byStore the way back, by store id.
 */
#include "game/services/IAPManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/GuestCredential.h"
#include "engine/platform/XdgDirs.h"
#include "game/core/LogMgr.h"
#include "game/core/ManagerInstance.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoTableManager.h"
#include "game/services/DesktopServicesConfig.h"
#include "game/services/PurchaseSheet.h"

#include <fmt/format.h>

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(IAPManager,
    ZORVO_HANDLER(EVENT_NET_RECEIVE_LOBBY_BUY_ITEM))
// clang-format on

namespace
{
using platform::StoreInitFailure;
using platform::StorePurchaseFailure;

std::string Text(int id)
{
    return ZorvoTableManager::Static != nullptr ? ZorvoTableManager::Static->GetString(id) : std::string();
}

void Popup(const std::string& message)
{
    WyEventListener::Broadcast("EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE", {message});
}

// The ledger of this game's guest: two windows on one machine are two players with their own. Before
// the sign-in has claimed a guest (tests without one) the ledger lives for this run only.
std::filesystem::path DefaultLedger()
{
    const auto claimed = platform::GuestCredential::ClaimedFile();
    const auto data = platform::XdgBaseDir("XDG_DATA_HOME", std::filesystem::path(".local") / "share");
    if (!claimed || !data)
        return {};
    std::string suffix = claimed->filename().string();
    const std::string base = "guest-credential";
    // The rfind from position 0 is a starts-with test. A claimed file named "guest-credential-2"
    // would give "pending-purchases-2.json"; a name without the prefix gives the plain
    // "pending-purchases.json".
    suffix = suffix.rfind(base, 0) == 0 ? suffix.substr(base.size()) : std::string();
    return *data / "zorvo-bowling" / ("pending-purchases" + suffix + ".json");
}

std::unique_ptr<platform::InAppStore> DesktopStore()
{
    DesktopServicesConfig config = DesktopServicesConfig::Load();
    platform::SandboxStoreSettings settings = std::move(config.store);
    // The ledger, signer and sheet are not read from the settings files, so they are filled in
    // here. An explicitly set ledgerFile goes before the guest's own.
    settings.ledgerFile = IAPManager::ledgerFile.empty() ? DefaultLedger() : IAPManager::ledgerFile;
    settings.signReceipt = IAPManager::receiptSigner;
    settings.showSheet = &PurchaseSheet::Show;
    return std::make_unique<platform::SandboxAppStore>(std::move(settings));
}

// Two decimals in every case: 1100 becomes "1100.00".
std::string Price(float cash)
{
    return fmt::format("{:.2f}", cash);
}
} // namespace

IAPManager& IAPManager::Instance()
{
    return ManagerInstance(instance, "IAPManager");
}

void IAPManager::Awake()
{
    // Returns before registering, so a surplus manager neither listens for events nor starts a
    // store of its own.
    if (instance && instance.Get() != this)
    {
        SceneObject::Destroy(&GetSceneObject()); // one manager per run
        return;
    }
    instance = this;
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    StartInitialization();
}

void IAPManager::OnDestroy()
{
    WyEventListener::RemoveListener(this);
    // A surplus manager is destroyed too, and it must not clear the handle of the one that stays.
    if (instance.Get() == this)
        instance = Handle<IAPManager>();
}

void IAPManager::Initialize()
{
    // The first call usually has nothing left to do, since Awake has already started the
    // initialisation. Only a recorded failure starts it again.
    if (!IsInitialized() && !m_initializing && m_initFailure)
        StartInitialization();
}

void IAPManager::StartInitialization()
{
    if (IsInitialized() || m_initializing)
        return;
    // Created once and kept, so a retry after a failure uses the same service object.
    if (!m_store)
        m_store = makeStore ? makeStore() : DesktopStore();
    if (!m_store)
        return;
    // The catalogue: one consumable per gold row, as the store table stands now.
    m_byProduct.clear();
    // Both maps are rebuilt on each start, so a retry sees the store table as it is by then.
    m_byStore.clear();
    std::vector<platform::StoreProductDefinition> catalogue;
    if (ZorvoNetData::Static)
        for (const ZorvoSocket::Store& row : ZorvoNetData::SHOP_INFO().GetStoreData("GO"))
        {
            m_byStore.emplace(row.store_id, row);
            // A row without a product id, or with one already taken, stays out of the catalogue
            // but can still be found by store id.
            if (row.product_id.empty() || !m_byProduct.emplace(row.product_id, row).second)
                continue;
            // With the table manager present, the row's name is taken as the number of a string;
            // if that gives no text, the description is shown instead.
            const std::string title =
                ZorvoTableManager::Static ? Text(std::atoi(row.name.c_str())) : row.name;
            catalogue.push_back(platform::StoreProductDefinition{
                row.product_id,
                {{platform::SandboxStoreSettings::kStoreName, row.product_id}},
                title.empty() ? row.description : title,
                Price(row.cash_kr)});
        }
    // Set before the call because the service gets this object as its listener: a callback from
    // inside Initialize would otherwise have its result overwritten.
    m_initializing = true;
    m_initFailure.reset();
    m_store->Initialize(std::move(catalogue), this);
}

void IAPManager::Update()
{
    // Tests m_store, not m_controller, so the service is also driven while it is still
    // initialising. Unscaled time does not follow the game's time scale.
    if (m_store)
        m_store->Update(Runtime::Current().GetClock().GetUnscaledTimeD());
}

void IAPManager::OnInitialized()
{
    m_initializing = false;
    // This pointer is what IsInitialized tests. It does not own the service; m_store does.
    m_controller = m_store.get();
    LogMgr::Instance().Log("IAPManager: initialised");
}

void IAPManager::OnInitializeFailed(platform::StoreInitFailure reason)
{
    m_initializing = false;
    m_initFailure = reason;
    LogMgr::Instance().LogWarning(
        fmt::format("IAPManager: initialisation failed: {}", platform::NameOf(reason)));
}

bool IAPManager::Purchase(const std::string& productId)
{
    if (!IsInitialized())
    {
        // A recorded failure other than PurchasingUnavailable is named; that one, and an
        // initialisation still running, get the general text.
        if (m_initFailure && *m_initFailure != StoreInitFailure::PurchasingUnavailable)
            Popup("Purchase IsInitialized Failed : \n" + std::string(platform::NameOf(*m_initFailure)));
        else
            Popup(Text(kTextPurchaseUnavailable));
        return false;
    }
    const platform::StoreProduct* product = m_controller->FindProduct(productId);
    if (!product || !product->availableToPurchase)
    {
        // Reported, not passed over: the gold popup must not wait for an answer that never comes.
        Popup("Purchase Failed : \n" +
              std::string(platform::NameOf(StorePurchaseFailure::ProductUnavailable)));
        return false;
    }
    // True means only that the purchase has started; its outcome arrives later through
    // ProcessPurchase or OnPurchaseFailed.
    m_controller->InitiatePurchase(productId);
    return true;
}

platform::PurchaseProcessing IAPManager::ProcessPurchase(const platform::StoreProduct& purchased)
{
    const auto row = m_byProduct.find(purchased.definitionId);
    if (row != m_byProduct.end())
        WyEventListener::Broadcast(
            "EVENT_NET_SEND_RQ_LOBBY_BUY_ITEM",
            {std::string("GO"), static_cast<int>(row->second.store_id), purchased.receipt});
    else
        log::Warn("store: a purchase of a product no gold row sells stays pending");
    // Pending in every case: confirmed only when the server has credited it.
    return platform::PurchaseProcessing::Pending;
}

void IAPManager::OnPurchaseFailed(const platform::StoreProduct& /*product*/,
                                  platform::StorePurchaseFailure reason)
{
    // A cancel by the user shows no message, but the event below goes out for every reason, so
    // listeners always learn that the purchase has ended.
    if (reason == StorePurchaseFailure::Unknown)
        Popup("Purchase Failed : " + std::string(platform::NameOf(reason)) + "\n" +
              Text(kTextPurchaseUnavailable));
    else if (reason != StorePurchaseFailure::UserCancelled)
        Popup("Purchase Failed : \n" + std::string(platform::NameOf(reason)));
    WyEventListener::Broadcast("EVENT_UI_GOLD_PURCHASE_FAILED");
}

void IAPManager::EVENT_NET_RECEIVE_LOBBY_BUY_ITEM(bool bSuccess, uint32_t storeID)
{
    // The answer carries only the store id, so the row supplies the product id the service knows.
    // A refusal or an unknown id leaves the purchase pending.
    const auto row = m_byStore.find(static_cast<int32_t>(storeID));
    if (!bSuccess || row == m_byStore.end() || row->second.item_type != "GO")
        return;
    ConfirmPendingPurchase(row->second.product_id);
}

void IAPManager::ConfirmPendingPurchase(const std::string& productId)
{
    // Does nothing before initialisation or for a product the service does not know, such as a row
    // with an empty product id.
    if (m_controller && m_controller->FindProduct(productId))
        m_controller->ConfirmPendingPurchase(productId);
}
} // namespace zorvo
