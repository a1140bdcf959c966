#pragma once
// The server's store: accounts and everything a player owns, in one SQLite file.
//
// The file is opened in WAL mode and brought to the current schema on open: its version lives in
// SQLite's user_version, and each migration step runs in one transaction with the version bump. A
// file written by a newer server is refused rather than guessed at.
//
// Every change to coins, gold, stars and items goes through Apply() or ApplyAll(), one transaction that
// either applies the whole change or nothing; balances and item counts never go below zero. A change may
// carry a key: a change whose key was already applied for that account is not applied again (a client that
// retries a purchase pays once).
//
// The file is written with synchronous=FULL: a change that was answered survives a power cut too.
//
// Thread-safe: one connection behind a mutex; every call is short.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace SQLite
{
class Database;
}

namespace zorvo::server
{
struct Account
{
    int64_t idx = 0;       // the store's row id
    std::string accountId; // the public id sent to clients
    std::string name;
    std::string country;
    std::string language;
    int64_t createdAt = 0;   // seconds since the epoch
    int64_t lastLoginAt = 0; // seconds since the epoch
};

struct Wallet
{
    int64_t coin = 0;
    int64_t gold = 0;
    int64_t star = 0; // ranking stars won in matches
};

struct OwnedItem
{
    std::string itemType; // two-letter item code
    int32_t itemId = 0;
    int32_t level = 0;
    int64_t qty = 0;
    int32_t equip = 0;
};

struct ItemDelta
{
    std::string itemType;
    int32_t itemId = 0;
    int64_t qtyDelta = 0;
    std::optional<int32_t> level; // set when present
    std::optional<int32_t> equip; // set when present
};

struct Change
{
    int64_t account = 0;
    std::string key; // empty: not idempotent
    int64_t coinDelta = 0;
    int64_t goldDelta = 0;
    std::vector<ItemDelta> items;
    int64_t starDelta = 0;
};

// A game whose two stakes were taken and whose payout has not been made yet.
struct OpenGame
{
    std::string roomId;
    std::array<int64_t, 2> accounts{};
    int64_t stake = 0; // taken from each
};

enum class ChangeResult
{
    Applied,
    AlreadyApplied,
    OutOfCoin,
    OutOfGold,
    OutOfItems,
    NoAccount,
    Failed,
};

class Store
{
public:
    static constexpr int kSchemaVersion = 6;

    // Opens or creates the file (and its folder), switches to WAL and migrates. Throws
    // std::runtime_error when the file cannot be opened or is newer than this server.
    explicit Store(const std::filesystem::path& file);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // $XDG_DATA_HOME/zorvo-bowling/server (else ~/.local/share/...); nothing when no home is known.
    static std::optional<std::filesystem::path> DefaultFolder();

    int SchemaVersion();
    std::string JournalMode();
    int SynchronousLevel(); // SQLite's synchronous setting: 2 is FULL

    // Accounts. `credentialHash` is the SHA-256 of a guest credential; the credential itself is
    // never given to the store.
    std::optional<Account> FindByCredentialHash(const std::string& credentialHash);
    std::optional<Account> FindByIdx(int64_t idx);
    // A new guest account with its wallet and its welcome grant (keyed "welcome"), in one
    // transaction: a grant that cannot be written leaves no account behind (throws), so the next
    // login makes both again.
    Account CreateGuest(const std::string& credentialHash, const std::string& country,
                        const std::string& language, int64_t now, int64_t welcomeCoin = 0,
                        int64_t welcomeGold = 0);
    void TouchLogin(int64_t idx, int64_t now);
    // The account's display name (checked by the caller); false when there is no such account.
    bool SetName(int64_t idx, const std::string& name);
    // The account's first-run tutorial progress; nothing while none is stored (or no such account).
    std::optional<int> GetTutorialStep(int64_t idx);
    // One step on from the stored progress (`first` when none is stored), never past `last`; gives the
    // progress now stored, nothing when there is no such account. One statement: concurrent reports
    // of one account each count once.
    std::optional<int> AdvanceTutorialStep(int64_t idx, int first, int last);

    // What a player owns.
    std::optional<Wallet> GetWallet(int64_t idx);
    std::vector<OwnedItem> GetItems(int64_t idx);
    ChangeResult Apply(const Change& change);
    // Several changes (of one or several accounts) in one transaction: all are applied, or none. The
    // result is Applied, or the first refusal (AlreadyApplied when any keyed change already was).
    ChangeResult ApplyAll(const std::vector<Change>& changes);

    // A 1-vs-1 game: both stakes taken (keyed "stake:<room>") and the game recorded as open, in one
    // transaction, so a server that dies before the payout returns them on its next start.
    ChangeResult OpenStakedGame(const OpenGame& game);
    // A game's payout (ApplyAll's rules) and the end of its open record, in one transaction.
    ChangeResult SettleGame(const std::string& roomId, const std::vector<Change>& changes);
    std::vector<OpenGame> OpenGames();
    // At start: every game still open gets its stakes back (keyed "game:<room>", so never beside a
    // payout) and is closed. Gives how many were returned.
    int RefundOpenGames();

    // Services that keep tables of their own in this file (server/economy) work inside one
    // transaction under the store's lock: `work` runs with the open connection; the transaction
    // commits when it returns true and rolls back when it returns false or a statement throws (logged,
    // false). `work` must not call other Store operations (the lock is held), only ApplyIn.
    bool Transact(const std::function<bool(SQLite::Database&)>& work);
    // One change inside the caller's transaction (ApplyAll's, or Transact's work); anything but
    // Applied leaves the caller to roll back.
    ChangeResult ApplyIn(const Change& change);

private:
    void Migrate();

    std::mutex m_mutex;
    std::unique_ptr<SQLite::Database> m_db;
};
} // namespace zorvo::server
