#pragma once
// In-app purchases: the operations the game uses of an app store's purchase service, and the
// desktop's stand-in for one.
//
// The game registers consumable products, initialises the service with a listener, starts purchases,
// and confirms each purchase only once its own server has credited it. Until then a purchase stays
// pending and is delivered again (ProcessPurchase) after every later initialisation, in later runs too.
//
//   store.Initialize(catalogue, &listener);    // then OnInitialized or OnInitializeFailed
//   store.InitiatePurchase("zorvo.gold.60");   // then ProcessPurchase or OnPurchaseFailed
//   store.ConfirmPendingPurchase("zorvo.gold.60");
//   store.Update(unscaledSeconds);             // every frame: delivers what is due
//
// SandboxAppStore is the desktop's form: a purchase sheet shown by the game stands in for the
// store's dialog, receipts come from a signer (the store stand-in of the game's own server, which
// alone can check them), and unconfirmed purchases are kept in a ledger file readable by the user
// alone, rewritten whole through a temporary file and a rename, so a killed game loses none and
// leaves no half-written file. Receipts are never logged. Failures can be injected by its settings.
//
// Main thread: every callback comes from Update, InitiatePurchase, the sheet's answer or
// ConfirmPendingPurchase, never from another thread.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvo::platform
{
// Why initialisation failed. The first is also what a service reports before anything.
enum class StoreInitFailure
{
    PurchasingUnavailable, // the service cannot sell here at all
    NoProductsAvailable,   // none of the catalogue's products is known to the store
    AppNotKnown,           // the store does not know this application
};

// Why a purchase failed.
enum class StorePurchaseFailure
{
    PurchasingUnavailable,
    ExistingPurchasePending, // another purchase is in progress
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

// The service's own names of the reasons ("UserCancelled"), and back (nothing for another text).
std::string_view NameOf(StoreInitFailure reason);
std::string_view NameOf(StorePurchaseFailure reason);
std::optional<StoreInitFailure> StoreInitFailureNamed(std::string_view name);
std::optional<StorePurchaseFailure> StorePurchaseFailureNamed(std::string_view name);

enum class PurchaseProcessing
{
    Complete, // the service may forget the purchase
    Pending,  // keep it until ConfirmPendingPurchase
};

// One product of the catalogue: its id, the id it has in each store (by store name), and for a store
// that shows its own sheet, the title and price to show.
struct StoreProductDefinition
{
    std::string id;
    std::map<std::string, std::string> storeIds;
    std::string title;
    std::string priceText;
};

// A product as the initialised service knows it; the receipt is that of the purchase being delivered.
struct StoreProduct
{
    std::string definitionId;
    bool availableToPurchase = false;
    std::string receipt;
};

class InAppStoreListener
{
public:
    virtual ~InAppStoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(StoreInitFailure reason) = 0;
    virtual PurchaseProcessing ProcessPurchase(const StoreProduct& purchased) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailure reason) = 0;
};

class InAppStore
{
public:
    virtual ~InAppStore() = default;
    // Starts initialisation with the catalogue; the listener must outlive the store's use.
    virtual void Initialize(std::vector<StoreProductDefinition> catalogue, InAppStoreListener* listener) = 0;
    // The initialised service's product of that id; null before initialisation or for another id.
    virtual const StoreProduct* FindProduct(std::string_view id) const = 0;
    virtual void InitiatePurchase(std::string_view productId) = 0;
    // Lets the service forget the oldest pending purchase of that product.
    virtual void ConfirmPendingPurchase(std::string_view productId) = 0;
    // Called every frame with the unscaled time in seconds.
    virtual void Update(double /*now*/) {}
};

// What the desktop's purchase sheet shows; the answer is true for Buy, false for Cancel.
struct PurchaseSheetRequest
{
    std::string productId;
    std::string title;
    std::string priceText;
};
using PurchaseSheetPresenter =
    std::function<void(const PurchaseSheetRequest& request, std::function<void(bool buy)> answer)>;

struct SandboxStoreSettings
{
    static constexpr const char* kStoreName = "DesktopSandbox"; // the store products are registered for

    double initDelaySeconds = 0.0; // initialisation ends this long after the first Update
    std::optional<StoreInitFailure> initFailure;
    // Every purchase fails with this when the player presses Buy (UserCancelled: at once, no sheet).
    std::optional<StorePurchaseFailure> purchaseFailure;
    std::vector<std::string> unavailableProducts; // known, but not available to purchase
    std::filesystem::path ledgerFile;             // empty: pending purchases live for this run only
    // A finished purchase's receipt for a product id; empty means the purchase cannot be made. Without
    // a signer the service reports PurchasingUnavailable.
    std::function<std::string(std::string_view productId)> signReceipt;
    PurchaseSheetPresenter showSheet; // without one every purchase fails (PurchasingUnavailable)
};

class SandboxAppStore : public InAppStore
{
public:
    explicit SandboxAppStore(SandboxStoreSettings settings);

    void Initialize(std::vector<StoreProductDefinition> catalogue, InAppStoreListener* listener) override;
    const StoreProduct* FindProduct(std::string_view id) const override;
    void InitiatePurchase(std::string_view productId) override;
    void ConfirmPendingPurchase(std::string_view productId) override;
    void Update(double now) override;

    struct PendingPurchase
    {
        std::string productId;
        std::string receipt;
    };
    // The purchases not yet confirmed, oldest first.
    const std::vector<PendingPurchase>& Pending() const { return m_pending; }
    bool IsInitialized() const { return m_initialized; }
    bool IsSheetOpen() const { return m_sheetOpen; }

private:
    bool ReadLedger();
    bool WriteLedger() const;
    void FinishInitialization();
    void Deliver(std::size_t pendingIndex);
    void Answer(const std::string& productId, bool buy);
    StoreProduct* Product(std::string_view id);

    SandboxStoreSettings m_settings;
    InAppStoreListener* m_listener = nullptr;
    std::vector<StoreProductDefinition> m_catalogue;
    std::vector<StoreProduct> m_products;
    std::vector<PendingPurchase> m_pending;
    bool m_initStarted = false;
    bool m_initialized = false;
    double m_initDueAt = -1.0;
    bool m_sheetOpen = false;
    // Bumped on every Initialize, so the answer of a sheet from before it is dropped.
    unsigned m_generation = 0;
};
} // namespace zorvo::platform
