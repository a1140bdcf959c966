/*
 * Simulates an app store in one process, from catalogue to confirmed purchase. Initialize only
 * records its arguments; a later Update builds m_products, reads the ledger, reports to the
 * listener and delivers what is still pending. InitiatePurchase opens the sheet, whose answer
 * obtains a receipt, writes it to the ledger and hands it to the listener through Deliver.
 * m_pending is the working copy of the ledger and is kept oldest first. Listener callbacks may
 * call back into the store, so state is updated before they run and looked up again afterwards.
 */
#include "engine/platform/InAppStore.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zorvo::platform
{
namespace
{
namespace fs = std::filesystem;

// Both tables serve both directions. An enumerator without an entry here would read as "Unknown"
// and could not be found by its own name.
constexpr std::array<std::pair<StoreInitFailure, std::string_view>, 3> kInitNames{{
    {StoreInitFailure::PurchasingUnavailable, "PurchasingUnavailable"},
    {StoreInitFailure::NoProductsAvailable, "NoProductsAvailable"},
    {StoreInitFailure::AppNotKnown, "AppNotKnown"},
}};
constexpr std::array<std::pair<StorePurchaseFailure, std::string_view>, 8> kPurchaseNames{{
    {StorePurchaseFailure::PurchasingUnavailable, "PurchasingUnavailable"},
    {StorePurchaseFailure::ExistingPurchasePending, "ExistingPurchasePending"},
    {StorePurchaseFailure::ProductUnavailable, "ProductUnavailable"},
    {StorePurchaseFailure::SignatureInvalid, "SignatureInvalid"},
    {StorePurchaseFailure::UserCancelled, "UserCancelled"},
    {StorePurchaseFailure::PaymentDeclined, "PaymentDeclined"},
    {StorePurchaseFailure::DuplicateTransaction, "DuplicateTransaction"},
    {StorePurchaseFailure::Unknown, "Unknown"},
}};

template <class E, std::size_t N>
std::string_view NameIn(const std::array<std::pair<E, std::string_view>, N>& names, E value)
{
    for (const auto& [v, name] : names)
        if (v == value)
            return name;
    return "Unknown";
}

// The match is exact and case-sensitive, so "usercancelled" gives nothing.
template <class E, std::size_t N>
std::optional<E> ValueIn(const std::array<std::pair<E, std::string_view>, N>& names, std::string_view name)
{
    for (const auto& [v, n] : names)
        if (n == name)
            return v;
    return std::nullopt;
}

// Limits on what ReadLedger accepts: 1 << 20 is 1,048,576 bytes for the whole file, and kMaxField
// is the size in bytes of one product id or receipt.
constexpr std::size_t kMaxLedgerBytes = 1 << 20;
constexpr std::size_t kMaxField = 1024;

// The whole of `text` to `file`, readable by the user alone: a temporary file beside it, flushed to
// the disk, renamed over it, and the folder flushed, so the file is always the old or the new whole.
bool WriteWholePrivate(const fs::path& file, const std::string& text)
{
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    fs::path temporary = file;
    // The process id keeps two running games from writing into the same temporary file.
    temporary += ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    // The mode given to open applies only to a file it creates, so fchmod also covers a leftover
    // temporary one. A short write counts as failure, and fsync comes before the rename so that
    // the new name cannot reach the disk ahead of its contents.
    const bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
                         ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                         ::fsync(fd) == 0;
    ::close(fd);
    if (written)
        fs::rename(temporary, file, ec);
    if (!written || ec)
    {
        fs::remove(temporary, ec);
        return false;
    }
    // The rename is an entry in the folder, so the folder is flushed too. A bare file name has an
    // empty parent path, which means the current folder. Failure here does not change the result,
    // as the new file is already in place.
    const int dir = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0)
    {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool UsableField(const nlohmann::json& value)
{
    return value.is_string() && !value.get_ref<const std::string&>().empty() &&
           value.get_ref<const std::string&>().size() <= kMaxField;
}
} // namespace

std::string_view NameOf(StoreInitFailure reason)
{
    return NameIn(kInitNames, reason);
}

std::string_view NameOf(StorePurchaseFailure reason)
{
    return NameIn(kPurchaseNames, reason);
}

std::optional<StoreInitFailure> StoreInitFailureNamed(std::string_view name)
{
    return ValueIn(kInitNames, name);
}

std::optional<StorePurchaseFailure> StorePurchaseFailureNamed(std::string_view name)
{
    return ValueIn(kPurchaseNames, name);
}

SandboxAppStore::SandboxAppStore(SandboxStoreSettings settings) : m_settings(std::move(settings)) {}

void SandboxAppStore::Initialize(std::vector<StoreProductDefinition> catalogue, InAppStoreListener* listener)
{
    // m_pending is deliberately not cleared with the rest: unconfirmed purchases carry over and
    // are delivered again once this initialisation finishes.
    ++m_generation;
    m_listener = listener;
    m_catalogue = std::move(catalogue);
    m_products.clear();
    m_initialized = false;
    m_sheetOpen = false;
    m_initStarted = true;
    m_initDueAt = -1.0;
}

void SandboxAppStore::Update(double now)
{
    if (!m_initStarted)
        return;
    // A negative due time means that no Update has come yet. With a delay of 2 and a first call at
    // 10.0, initialisation ends at the first call with now >= 12.0; with no delay it ends in this
    // same call.
    if (m_initDueAt < 0.0)
        m_initDueAt = now + std::max(0.0, m_settings.initDelaySeconds);
    if (now < m_initDueAt)
        return;
    // Cleared before the callbacks run, so a listener that calls Initialize from one of them
    // starts a new round that is not cancelled here.
    m_initStarted = false;
    FinishInitialization();
}

void SandboxAppStore::FinishInitialization()
{
    InAppStoreListener* const listener = m_listener;
    if (!listener)
        return;
    std::optional<StoreInitFailure> failure = m_settings.initFailure;
    // An injected failure takes precedence over a missing signer, and both over an empty product
    // list.
    if (!failure && !m_settings.signReceipt)
        failure = StoreInitFailure::PurchasingUnavailable;
    // A product counts when it has an id in this store.
    for (const StoreProductDefinition& definition : m_catalogue)
    {
        const auto own = definition.storeIds.find(SandboxStoreSettings::kStoreName);
        // Product() sees the entries added so far, so a repeated id is added only once.
        if (definition.id.empty() || own == definition.storeIds.end() || own->second.empty() ||
            Product(definition.id))
            continue;
        const bool unavailable =
            std::find(m_settings.unavailableProducts.begin(), m_settings.unavailableProducts.end(),
                      definition.id) != m_settings.unavailableProducts.end();
        m_products.push_back(StoreProduct{definition.id, !unavailable, {}});
    }
    // Products marked unavailable are in the list too, so a catalogue made up only of those still
    // initialises; buying one then fails with ProductUnavailable.
    if (!failure && m_products.empty())
        failure = StoreInitFailure::NoProductsAvailable;
    if (failure)
    {
        m_products.clear();
        listener->OnInitializeFailed(*failure);
        return;
    }
    // Read before OnInitialized, so the listener already finds earlier purchases in Pending() and
    // can confirm them from that callback.
    ReadLedger();
    m_initialized = true;
    listener->OnInitialized();
    // Purchases left pending in an earlier run (or before this initialisation) come again, oldest
    // first; each one the listener completes leaves the ledger.
    const unsigned generation = m_generation;
    for (std::size_t i = 0; i < m_pending.size() && generation == m_generation;)
    {
        const std::size_t before = m_pending.size();
        Deliver(i);
        // The index moves on only when nothing was removed. With A and B pending, completing A
        // shrinks the list from 2 to 1 and B is now at index 0; leaving A pending moves on to
        // index 1. A call to Initialize from ProcessPurchase changes m_generation and ends the
        // loop.
        if (m_pending.size() == before)
            ++i;
    }
}

// The pointer leads into m_products, so it must not be kept across Initialize, which clears that
// list.
const StoreProduct* SandboxAppStore::FindProduct(std::string_view id) const
{
    for (const StoreProduct& product : m_products)
        if (product.definitionId == id)
            return &product;
    return nullptr;
}

// Casting const away is sound because m_products is not const in this non-const method.
StoreProduct* SandboxAppStore::Product(std::string_view id)
{
    return const_cast<StoreProduct*>(static_cast<const SandboxAppStore*>(this)->FindProduct(id));
}

void SandboxAppStore::InitiatePurchase(std::string_view productId)
{
    if (!m_listener)
        return;
    StoreProduct* product = m_initialized ? Product(productId) : nullptr;
    // Gives the listener a product carrying the requested id even when the store has none to show.
    const StoreProduct unknown{std::string(productId), false, {}};
    if (!m_initialized)
        return m_listener->OnPurchaseFailed(unknown, StorePurchaseFailure::PurchasingUnavailable);
    if (!product || !product->availableToPurchase)
        return m_listener->OnPurchaseFailed(product ? *product : unknown,
                                            StorePurchaseFailure::ProductUnavailable);
    if (m_sheetOpen)
        return m_listener->OnPurchaseFailed(*product, StorePurchaseFailure::ExistingPurchasePending);
    if (m_settings.purchaseFailure == StorePurchaseFailure::UserCancelled)
        return m_listener->OnPurchaseFailed(*product, StorePurchaseFailure::UserCancelled);
    if (!m_settings.showSheet)
        return m_listener->OnPurchaseFailed(*product, StorePurchaseFailure::PurchasingUnavailable);
    PurchaseSheetRequest request{product->definitionId, {}, {}};
    for (const StoreProductDefinition& definition : m_catalogue)
        if (definition.id == product->definitionId)
        {
            request.title = definition.title;
            request.priceText = definition.priceText;
            break;
        }
    // Set before the presenter runs, so an answer given at once, from inside showSheet, still
    // finds the sheet open and counts.
    m_sheetOpen = true;
    const unsigned generation = m_generation;
    // The answer may come many frames later, so the callback keeps a copy of the id instead of the
    // product pointer. It also holds this, so the store must still exist when the sheet is
    // answered.
    const std::string id = product->definitionId;
    m_settings.showSheet(request,
                         [this, generation, id](bool buy)
                         {
                             // Drops an answer from before a later Initialize, and a repeated
                             // answer while no sheet is open.
                             if (generation == m_generation && m_sheetOpen)
                                 Answer(id, buy);
                         });
}

void SandboxAppStore::Answer(const std::string& productId, bool buy)
{
    // Closed before any callback, so a listener may start another purchase from OnPurchaseFailed
    // without getting ExistingPurchasePending.
    m_sheetOpen = false;
    StoreProduct* product = Product(productId);
    if (!product || !m_listener)
        return;
    if (!buy)
        return m_listener->OnPurchaseFailed(*product, StorePurchaseFailure::UserCancelled);
    if (m_settings.purchaseFailure)
        return m_listener->OnPurchaseFailed(*product, *m_settings.purchaseFailure);
    std::string receipt = m_settings.signReceipt ? m_settings.signReceipt(productId) : std::string();
    // UsableField would refuse an empty or longer receipt when the ledger is read back, so such a
    // purchase is not accepted in the first place.
    if (receipt.empty() || receipt.size() > kMaxField)
        return m_listener->OnPurchaseFailed(*product, StorePurchaseFailure::Unknown);
    // Kept before it is delivered: a game killed from here on finds it at the next start.
    m_pending.push_back(PendingPurchase{productId, std::move(receipt)});
    if (!WriteLedger())
    {
        // Memory goes back to what it was, so a purchase reported as failed is not delivered later
        // in this run.
        m_pending.pop_back();
        log::Warn("store: cannot keep a purchase in {}; nothing was bought", m_settings.ledgerFile.string());
        return m_listener->OnPurchaseFailed(*product, StorePurchaseFailure::Unknown);
    }
    Deliver(m_pending.size() - 1);
}

void SandboxAppStore::Deliver(std::size_t pendingIndex)
{
    StoreProduct* product = Product(m_pending[pendingIndex].productId);
    if (!product || !m_listener)
        return; // a product this catalogue no longer has stays pending
    product->receipt = m_pending[pendingIndex].receipt;
    // Copied because a listener that calls ConfirmPendingPurchase inside ProcessPurchase clears
    // product->receipt.
    const std::string receipt = product->receipt;
    const PurchaseProcessing result = m_listener->ProcessPurchase(*product);
    if (result != PurchaseProcessing::Complete)
        return;
    // Searched by receipt, as pendingIndex may be stale: the listener can have confirmed this
    // purchase or added another during the call. If it is already gone, nothing more is removed.
    const auto it = std::find_if(m_pending.begin(), m_pending.end(),
                                 [&](const PendingPurchase& p) { return p.receipt == receipt; });
    if (it != m_pending.end())
    {
        m_pending.erase(it);
        WriteLedger();
    }
}

void SandboxAppStore::ConfirmPendingPurchase(std::string_view productId)
{
    const auto it = std::find_if(m_pending.begin(), m_pending.end(),
                                 [&](const PendingPurchase& p) { return p.productId == productId; });
    if (it == m_pending.end())
        return;
    // With two purchases of one product pending, only the older goes and the other waits for its
    // own confirmation. If the rewrite below fails, the ledger still lists the removed one and the
    // next ReadLedger brings it back.
    m_pending.erase(it);
    if (StoreProduct* product = Product(productId))
        product->receipt.clear();
    if (!WriteLedger())
        log::Warn("store: cannot rewrite {}; a confirmed purchase may be offered again",
                  m_settings.ledgerFile.string());
}

bool SandboxAppStore::ReadLedger()
{
    const fs::path& file = m_settings.ledgerFile;
    std::error_code ec;
    // No path or no file yet simply means that nothing is pending.
    if (file.empty() || !fs::exists(file, ec))
        return true;
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    // With exceptions turned off, the parser returns a discarded value for malformed text. An
    // oversized file gets the same value without being parsed, so both take the damaged path.
    nlohmann::json doc = text.size() <= kMaxLedgerBytes ? nlohmann::json::parse(text, nullptr, false)
                                                        : nlohmann::json(nlohmann::json::value_t::discarded);
    // The order matters: indexing a value that is neither an object nor null with a key throws,
    // and indexing a missing key would insert a null.
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("pending") || !doc["pending"].is_array())
    {
        // Kept for a maintainer, never silently dropped; the game goes on with an empty ledger.
        fs::path aside = file;
        aside += ".damaged";
        fs::rename(file, aside, ec);
        log::Warn("store: {} is damaged; set aside as {}", file.string(), aside.string());
        return false;
    }
    for (const nlohmann::json& entry : doc["pending"])
    {
        if (!entry.is_object() || !entry.contains("product") || !entry.contains("receipt") ||
            !UsableField(entry["product"]) || !UsableField(entry["receipt"]))
        {
            log::Warn("store: an unreadable entry of {} is skipped", file.string());
            continue;
        }
        const std::string receipt = entry["receipt"].get<std::string>();
        // On a second Initialize in one run m_pending still holds these purchases, so the receipt
        // decides whether an entry is new.
        const bool known = std::any_of(m_pending.begin(), m_pending.end(),
                                       [&](const PendingPurchase& p) { return p.receipt == receipt; });
        if (!known)
            m_pending.push_back(PendingPurchase{entry["product"].get<std::string>(), receipt});
    }
    return true;
}

bool SandboxAppStore::WriteLedger() const
{
    // Without a ledger file this counts as success, so purchases still go through and stay pending
    // in memory.
    if (m_settings.ledgerFile.empty())
        return true;
    nlohmann::json pending = nlohmann::json::array();
    for (const PendingPurchase& p : m_pending)
        pending.push_back({{"product", p.productId}, {"receipt", p.receipt}});
    const nlohmann::json doc = {{"pending", pending}};
    return WriteWholePrivate(m_settings.ledgerFile, doc.dump(1) + "\n");
}
} // namespace zorvo::platform
