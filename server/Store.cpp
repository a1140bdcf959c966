#include "server/Store.h"

#include "server/Secrets.h"
#include "server/ServerLog.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace zorvo::server
{
namespace
{
namespace fs = std::filesystem;

// One entry per schema version: the statements that bring version N-1 to N. Append only.
const char* const kMigrations[] = {
    // 1: accounts, wallets, items, and the keys of applied changes.
    R"sql(
    CREATE TABLE accounts (
        account_idx     INTEGER PRIMARY KEY AUTOINCREMENT,
        account_id      TEXT    NOT NULL UNIQUE,
        credential_hash TEXT    NOT NULL UNIQUE,
        name            TEXT    NOT NULL DEFAULT '',
        country         TEXT    NOT NULL DEFAULT '',
        language        TEXT    NOT NULL DEFAULT '',
        created_at      INTEGER NOT NULL,
        last_login_at   INTEGER NOT NULL
    );
    CREATE TABLE wallets (
        account_idx INTEGER PRIMARY KEY REFERENCES accounts(account_idx) ON DELETE CASCADE,
        coin        INTEGER NOT NULL DEFAULT 0 CHECK (coin >= 0),
        gold        INTEGER NOT NULL DEFAULT 0 CHECK (gold >= 0)
    );
    CREATE TABLE items (
        account_idx INTEGER NOT NULL REFERENCES accounts(account_idx) ON DELETE CASCADE,
        item_type   TEXT    NOT NULL,
        item_id     INTEGER NOT NULL,
        level       INTEGER NOT NULL DEFAULT 0,
        qty         INTEGER NOT NULL DEFAULT 0 CHECK (qty >= 0),
        equip       INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (account_idx, item_type, item_id)
    );
    CREATE TABLE applied_changes (
        account_idx INTEGER NOT NULL REFERENCES accounts(account_idx) ON DELETE CASCADE,
        change_key  TEXT    NOT NULL,
        PRIMARY KEY (account_idx, change_key)
    );
    )sql",
    // 2: ranking stars beside the coins.
    R"sql(
    ALTER TABLE wallets ADD COLUMN star INTEGER NOT NULL DEFAULT 0 CHECK (star >= 0);
    )sql",
    // 3: the lobby economy (server/economy): the personal store, the bags, missions and achievements,
    // played games, event scores, the league, mail, sign-in links, in-app receipts and daily limits.
    R"sql(
    CREATE TABLE user_stores (
        account_idx  INTEGER PRIMARY KEY REFERENCES accounts(account_idx) ON DELETE CASCADE,
        item1 INTEGER NOT NULL, item1_gold INTEGER NOT NULL, item1_qty INTEGER NOT NULL,
        item2 INTEGER NOT NULL, item2_gold INTEGER NOT NULL, item2_qty INTEGER NOT NULL,
        item3 INTEGER NOT NULL, item3_gold INTEGER NOT NULL, item3_qty INTEGER NOT NULL,
        refreshed_at INTEGER NOT NULL,
        paid_refreshes INTEGER NOT NULL DEFAULT 0
    );
    CREATE TABLE chests (
        account_idx INTEGER PRIMARY KEY REFERENCES accounts(account_idx) ON DELETE CASCADE,
        free_cnt    INTEGER NOT NULL CHECK (free_cnt >= 0),
        free_at     INTEGER NOT NULL,
        vic_cnt     INTEGER NOT NULL DEFAULT 0 CHECK (vic_cnt >= 0)
    );
    CREATE TABLE chest_slots (
        account_idx INTEGER NOT NULL REFERENCES accounts(account_idx) ON DELETE CASCADE,
        slot        INTEGER NOT NULL CHECK (slot BETWEEN 0 AND 4),
        status      INTEGER NOT NULL,
        chest_id    INTEGER NOT NULL,
        unlock_at   INTEGER NOT NULL DEFAULT 0,
        ads         INTEGER NOT NULL DEFAULT 0,
        coin_price  INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (account_idx, slot)
    );
    CREATE TABLE progress (
        account_idx INTEGER NOT NULL REFERENCES accounts(account_idx) ON DELETE CASCADE,
        kind        TEXT    NOT NULL,
        id          INTEGER NOT NULL,
        period      INTEGER NOT NULL,
        cur_cnt     INTEGER NOT NULL DEFAULT 0,
        rewarded    INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (account_idx, kind, id)
    );
    CREATE TABLE played_games (
        account_idx INTEGER NOT NULL REFERENCES accounts(account_idx) ON DELETE CASCADE,
        game_key    TEXT    NOT NULL,
        played_at   INTEGER NOT NULL,
        PRIMARY KEY (account_idx, game_key)
    );
    CREATE TABLE scores (
        account_idx INTEGER NOT NULL REFERENCES accounts(account_idx) ON DELETE CASCADE,
        rank_type   INTEGER NOT NULL,
        season      INTEGER NOT NULL,
        score       INTEGER NOT NULL,
        updated_at  INTEGER NOT NULL,
        PRIMARY KEY (account_idx, rank_type, season)
    );
    CREATE INDEX scores_by_rank ON scores (rank_type, season, score DESC, updated_at, account_idx);
    CREATE INDEX wallets_by_star ON wallets (star DESC, account_idx);
    CREATE TABLE league_members (
        account_idx  INTEGER NOT NULL REFERENCES accounts(account_idx) ON DELETE CASCADE,
        season       INTEGER NOT NULL,
        league       INTEGER NOT NULL,
        points       INTEGER NOT NULL DEFAULT 0,
        joined_at    INTEGER NOT NULL,
        prev_league  INTEGER NOT NULL DEFAULT 0,
        prev_rank    INTEGER NOT NULL DEFAULT 0,
        reward_chest INTEGER NOT NULL DEFAULT 0,
        seen         INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (account_idx, season)
    );
    CREATE INDEX league_by_rank ON league_members (season, league, points DESC, joined_at, account_idx);
    CREATE TABLE league_seasons (
        season INTEGER PRIMARY KEY,
        closed INTEGER NOT NULL DEFAULT 0
    );
    CREATE TABLE inbox (
        inbox_idx   INTEGER PRIMARY KEY AUTOINCREMENT,
        account_idx INTEGER NOT NULL REFERENCES accounts(account_idx) ON DELETE CASCADE,
        sender      TEXT    NOT NULL DEFAULT '',
        title_id    INTEGER NOT NULL DEFAULT 0,
        title       TEXT    NOT NULL DEFAULT '',
        content     TEXT    NOT NULL DEFAULT '',
        item_type1  TEXT    NOT NULL DEFAULT '', item_id1 INTEGER NOT NULL DEFAULT 0, item_cnt1 INTEGER NOT NULL DEFAULT 0,
        item_type2  TEXT    NOT NULL DEFAULT '', item_id2 INTEGER NOT NULL DEFAULT 0, item_cnt2 INTEGER NOT NULL DEFAULT 0,
        item_type3  TEXT    NOT NULL DEFAULT '', item_id3 INTEGER NOT NULL DEFAULT 0, item_cnt3 INTEGER NOT NULL DEFAULT 0,
        created_at  INTEGER NOT NULL,
        expires_at  INTEGER NOT NULL,
        taken       INTEGER NOT NULL DEFAULT 0
    );
    CREATE INDEX inbox_by_account ON inbox (account_idx, taken, expires_at);
    CREATE TABLE auth_links (
        platform_type    TEXT    NOT NULL,
        platform_user_id TEXT    NOT NULL,
        account_idx      INTEGER NOT NULL REFERENCES accounts(account_idx) ON DELETE CASCADE,
        created_at       INTEGER NOT NULL,
        PRIMARY KEY (platform_type, platform_user_id)
    );
    CREATE INDEX auth_links_by_account ON auth_links (account_idx);
    CREATE TABLE receipts (
        receipt_hash TEXT    PRIMARY KEY,
        account_idx  INTEGER NOT NULL REFERENCES accounts(account_idx) ON DELETE CASCADE,
        store_id     INTEGER NOT NULL,
        used_at      INTEGER NOT NULL
    );
    CREATE TABLE daily_counts (
        account_idx INTEGER NOT NULL REFERENCES accounts(account_idx) ON DELETE CASCADE,
        counter     TEXT    NOT NULL,
        day         INTEGER NOT NULL,
        cnt         INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (account_idx, counter)
    );
    )sql",
    // 4: the entries into the event challenges (server/event).
    R"sql(
    CREATE TABLE event_plays (
        account_idx INTEGER NOT NULL REFERENCES accounts(account_idx) ON DELETE CASCADE,
        alley_id    INTEGER NOT NULL,
        plays       INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (account_idx, alley_id)
    );
    )sql",
    // 5: the tutorial progress of each account.
    R"sql(
    ALTER TABLE accounts ADD COLUMN tutorial_step INTEGER CHECK (tutorial_step IS NULL OR tutorial_step >= 0);
    )sql",
    // 6: the games whose stakes were taken and not yet paid out.
    R"sql(
    CREATE TABLE open_games (
        room_id   TEXT    PRIMARY KEY,
        account_a INTEGER NOT NULL,
        account_b INTEGER NOT NULL,
        stake     INTEGER NOT NULL CHECK (stake >= 0)
    );
    )sql",
};
// Ties the list to the version in the header: adding a migration without raising kSchemaVersion,
// or the reverse, fails to compile.
static_assert(std::size(kMigrations) == Store::kSchemaVersion);

// Reads columns by position, so their order must match kAccountColumns. The statement must already
// stand on a row, which the callers check with executeStep.
Account ReadAccount(SQLite::Statement& q)
{
    Account a;
    a.idx = q.getColumn(0).getInt64();
    a.accountId = q.getColumn(1).getString();
    a.name = q.getColumn(2).getString();
    a.country = q.getColumn(3).getString();
    a.language = q.getColumn(4).getString();
    a.createdAt = q.getColumn(5).getInt64();
    a.lastLoginAt = q.getColumn(6).getInt64();
    return a;
}

// ReadAccount depends on this order. credential_hash is left out, so reading an account does not
// bring it along.
constexpr const char* kAccountColumns =
    "account_idx, account_id, name, country, language, created_at, last_login_at";
} // namespace

// Throws std::runtime_error when the database cannot be opened or its schema is too new. Migrate
// runs outside the try block, so an SQLite error in a migration reaches the caller without the
// "cannot open" text.
Store::Store(const fs::path& file)
{
    std::error_code ec;
    // An error here is not reported by itself: if the folder is missing, opening the file below
    // fails and gives the message.
    if (file.has_parent_path())
        fs::create_directories(file.parent_path(), ec);
    try
    {
        m_db =
            std::make_unique<SQLite::Database>(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Another process may hold the file's write lock. SQLite then retries for up to 5000 ms
        // before the statement fails as busy.
        m_db->setBusyTimeout(5000);
        m_db->exec("PRAGMA journal_mode=WAL");
        // Every answered change survives a power cut too, not only a killed process.
        m_db->exec("PRAGMA synchronous=FULL");
        m_db->exec("PRAGMA foreign_keys=ON");
    }
    catch (const SQLite::Exception& e)
    {
        throw std::runtime_error(std::string("cannot open the server store: ") + e.what());
    }
    // Comes after the open, since that may have only just created the file.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
    Migrate();
}

Store::~Store() = default;

// Tries XDG_DATA_HOME, then HOME. An unset, empty or relative value is passed over, as a relative
// one would depend on the working directory. With only HOME=/home/player set, the result is
// /home/player/.local/share/zorvo-bowling/server. Returns nullopt when neither is usable; nothing
// is created here.
std::optional<fs::path> Store::DefaultFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && fs::path(data).is_absolute())
        return fs::path(data) / "zorvo-bowling" / "server";
    const char* home = std::getenv("HOME");
    if (home && fs::path(home).is_absolute())
        return fs::path(home) / ".local" / "share" / "zorvo-bowling" / "server";
    return std::nullopt;
}

// Runs the missing steps one by one, each in its own transaction. A new file has user_version 0
// and runs the whole list; one at version 4 starts with kMigrations[4], the step to version 5. If
// a step fails, the finished ones stay and the next start goes on from there.
void Store::Migrate()
{
    const std::lock_guard lock(m_mutex);
    int version = m_db->execAndGet("PRAGMA user_version").getInt();
    // Steps only lead upwards, so a file beyond kSchemaVersion is refused before its tables are
    // touched.
    if (version > kSchemaVersion)
        throw std::runtime_error("the server store was written by a newer server (schema " +
                                 std::to_string(version) + ")");
    while (version < kSchemaVersion)
    {
        SQLite::Transaction transaction(*m_db);
        m_db->exec(kMigrations[version]);
        ++version;
        m_db->exec("PRAGMA user_version=" + std::to_string(version));
        transaction.commit();
        log::Info("store: schema migrated to version {}", version);
    }
}

int Store::SchemaVersion()
{
    const std::lock_guard lock(m_mutex);
    return m_db->execAndGet("PRAGMA user_version").getInt();
}

std::string Store::JournalMode()
{
    const std::lock_guard lock(m_mutex);
    return m_db->execAndGet("PRAGMA journal_mode").getString();
}

// SQLite answers with a number: the FULL that the constructor sets reads back as 2.
int Store::SynchronousLevel()
{
    const std::lock_guard lock(m_mutex);
    return m_db->execAndGet("PRAGMA synchronous").getInt();
}

// Takes the digest, not the credential itself. The column is UNIQUE, so at most one row matches
// and a single step is enough.
std::optional<Account> Store::FindByCredentialHash(const std::string& credentialHash)
{
    const std::lock_guard lock(m_mutex);
    SQLite::Statement q(*m_db, std::string("SELECT ") + kAccountColumns +
                                   " FROM accounts WHERE credential_hash = ?");
    q.bind(1, credentialHash);
    if (!q.executeStep())
        return std::nullopt;
    return ReadAccount(q);
}

std::optional<Account> Store::FindByIdx(int64_t idx)
{
    const std::lock_guard lock(m_mutex);
    SQLite::Statement q(*m_db,
                        std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE account_idx = ?");
    q.bind(1, idx);
    if (!q.executeStep())
        return std::nullopt;
    return ReadAccount(q);
}

// Writes the account, its wallet and the welcome grant in one transaction, so a failure leaves
// none of them. Errors leave as exceptions, not as a result code: a credential hash that is
// already in use breaks the UNIQUE constraint and throws SQLite::Exception.
Account Store::CreateGuest(const std::string& credentialHash, const std::string& country,
                           const std::string& language, int64_t now, int64_t welcomeCoin, int64_t welcomeGold)
{
    const std::lock_guard lock(m_mutex);
    SQLite::Transaction transaction(*m_db);
    Account account;
    // Eight random bytes give 16 digits, so an id has 17 characters with its G, such as
    // G0123456789abcdef.
    account.accountId = RandomHex(8);
    account.accountId.insert(account.accountId.begin(), 'G'); // guest ids start with G
    account.country = country;
    account.language = language;
    account.createdAt = now;
    account.lastLoginAt = now;
    SQLite::Statement insert(*m_db, "INSERT INTO accounts (account_id, credential_hash, country, language, "
                                    "created_at, last_login_at) VALUES (?, ?, ?, ?, ?, ?)");
    insert.bind(1, account.accountId);
    insert.bind(2, credentialHash);
    insert.bind(3, country);
    insert.bind(4, language);
    insert.bind(5, now);
    insert.bind(6, now);
    insert.exec();
    // The index SQLite has just given the row. The value belongs to the connection, and m_mutex
    // keeps another thread's insert from coming in between. AUTOINCREMENT means that the index of
    // a deleted account is not given out again.
    account.idx = m_db->getLastInsertRowid();
    // Coin, gold and star start at their default of 0. The row must exist before the grant, or
    // ApplyIn would answer NoAccount.
    SQLite::Statement wallet(*m_db, "INSERT INTO wallets (account_idx) VALUES (?)");
    wallet.bind(1, account.idx);
    wallet.exec();
    // Calls ApplyIn because Apply would begin a second transaction, which SQLite does not nest.
    // The key "welcome" is marked for this account, so a later change under it gives
    // AlreadyApplied. With both amounts 0 no mark is written. A refusal throws, which undoes the
    // new account as well.
    if (welcomeCoin != 0 || welcomeGold != 0)
        if (const ChangeResult given = ApplyIn(Change{account.idx, "welcome", welcomeCoin, welcomeGold, {}});
            given != ChangeResult::Applied)
            throw std::runtime_error("the welcome grant was refused (" +
                                     std::to_string(static_cast<int>(given)) + ")");
    transaction.commit();
    return account;
}

// An unknown index matches no row and passes without an error.
void Store::TouchLogin(int64_t idx, int64_t now)
{
    const std::lock_guard lock(m_mutex);
    SQLite::Statement q(*m_db, "UPDATE accounts SET last_login_at = ? WHERE account_idx = ?");
    q.bind(1, now);
    q.bind(2, idx);
    q.exec();
}

// exec returns the number of rows matched by the update, so false means there is no such account.
// Setting the name it already has still returns true.
bool Store::SetName(int64_t idx, const std::string& name)
{
    const std::lock_guard lock(m_mutex);
    SQLite::Statement q(*m_db, "UPDATE accounts SET name = ? WHERE account_idx = ?");
    q.bind(1, name);
    q.bind(2, idx);
    return q.exec() == 1;
}

// nullopt stands for two cases the caller cannot tell apart: no such account, or a step that is
// still NULL.
std::optional<int> Store::GetTutorialStep(int64_t idx)
{
    const std::lock_guard lock(m_mutex);
    SQLite::Statement q(*m_db, "SELECT tutorial_step FROM accounts WHERE account_idx = ?");
    q.bind(1, idx);
    if (!q.executeStep() || q.getColumn(0).isNull())
        return std::nullopt;
    return q.getColumn(0).getInt();
}

// Moves the step on by one, up to last, and returns the new value; a NULL step counts as first.
// With first 0 and last 3, NULL becomes 1, 2 becomes 3, and 3 stays 3. Returns nullopt when there
// is no such account.
std::optional<int> Store::AdvanceTutorialStep(int64_t idx, int first, int last)
{
    const std::lock_guard lock(m_mutex);
    SQLite::Statement q(*m_db, "UPDATE accounts SET tutorial_step = MIN(COALESCE(tutorial_step, ?) + 1, ?) "
                               "WHERE account_idx = ? RETURNING tutorial_step");
    q.bind(1, first);
    // A last below first is raised to first, so the cap is never under the starting step. A stored
    // step above the cap is brought down to it by MIN.
    q.bind(2, std::max(first, last));
    q.bind(3, idx);
    // RETURNING hands the updated row back as a result, so this step both runs the update and
    // fetches the value.
    if (!q.executeStep())
        return std::nullopt;
    return q.getColumn(0).getInt();
}

std::optional<Wallet> Store::GetWallet(int64_t idx)
{
    const std::lock_guard lock(m_mutex);
    SQLite::Statement q(*m_db, "SELECT coin, gold, star FROM wallets WHERE account_idx = ?");
    q.bind(1, idx);
    if (!q.executeStep())
        return std::nullopt;
    return Wallet{q.getColumn(0).getInt64(), q.getColumn(1).getInt64(), q.getColumn(2).getInt64()};
}

// The order is that of the primary key, so it is the same on each call. Items used up stay in the
// list with qty 0, since ApplyIn updates their rows and does not delete them.
std::vector<OwnedItem> Store::GetItems(int64_t idx)
{
    const std::lock_guard lock(m_mutex);
    SQLite::Statement q(*m_db,
                        "SELECT item_type, item_id, level, qty, equip FROM items WHERE account_idx = ? "
                        "ORDER BY item_type, item_id");
    q.bind(1, idx);
    std::vector<OwnedItem> items;
    while (q.executeStep())
        items.push_back(OwnedItem{q.getColumn(0).getString(), q.getColumn(1).getInt(),
                                  q.getColumn(2).getInt(), q.getColumn(3).getInt64(),
                                  q.getColumn(4).getInt()});
    return items;
}

ChangeResult Store::Apply(const Change& change)
{
    return ApplyAll({change});
}

// Applies the changes in order, all or none, each one seeing what the earlier ones did. A wallet
// of 50 coins takes +100 and then -80, ending at 70; with -80 first the whole list is refused as
// OutOfCoin. An empty list gives Applied.
ChangeResult Store::ApplyAll(const std::vector<Change>& changes)
{
    const std::lock_guard lock(m_mutex);
    try
    {
        // Destroying the transaction without a commit rolls it back, on an early return as on an
        // exception. That removes the applied_changes marks too, so a refused change can be tried
        // again under the same key.
        SQLite::Transaction transaction(*m_db);
        for (const Change& change : changes)
        {
            const ChangeResult result = ApplyIn(change);
            if (result != ChangeResult::Applied)
                return result; // the transaction rolls back
        }
        transaction.commit();
        return ChangeResult::Applied;
    }
    catch (const SQLite::Exception& e)
    {
        log::Error("store: {} change(s) not applied: {}", changes.size(), e.what());
        return ChangeResult::Failed;
    }
}

// Takes the stake from each player and records the game in one transaction, so a row written here
// means that both have paid. With a stake of 100 and wallets of 500 and 60, the first drops to
// 400, the second gives OutOfCoin, and the rollback restores the 500. The key holds the room id,
// so a second call for the same room gives AlreadyApplied, as does naming one account twice.
ChangeResult Store::OpenStakedGame(const OpenGame& game)
{
    const std::lock_guard lock(m_mutex);
    try
    {
        SQLite::Transaction transaction(*m_db);
        for (const int64_t account : game.accounts)
        {
            const ChangeResult result = ApplyIn(Change{account, "stake:" + game.roomId, -game.stake, 0, {}});
            if (result != ChangeResult::Applied)
                return result; // the transaction rolls back
        }
        SQLite::Statement insert(*m_db, "INSERT INTO open_games (room_id, account_a, account_b, stake) "
                                        "VALUES (?, ?, ?, ?)");
        insert.bind(1, game.roomId);
        insert.bind(2, game.accounts[0]);
        insert.bind(3, game.accounts[1]);
        insert.bind(4, game.stake);
        insert.exec();
        transaction.commit();
        return ChangeResult::Applied;
    }
    catch (const SQLite::Exception& e)
    {
        log::Error("store: the stakes of game {} were not taken: {}", game.roomId, e.what());
        return ChangeResult::Failed;
    }
}

// Pays out and deletes the open_games row together, so a stop midway leaves the game either open
// and unpaid or closed and paid. A refused change keeps the row, which RefundOpenGames can pick up
// later. An empty list just closes the game, and a room with no row is no error, since a DELETE
// that matches nothing succeeds.
ChangeResult Store::SettleGame(const std::string& roomId, const std::vector<Change>& changes)
{
    const std::lock_guard lock(m_mutex);
    try
    {
        SQLite::Transaction transaction(*m_db);
        for (const Change& change : changes)
        {
            const ChangeResult result = ApplyIn(change);
            if (result != ChangeResult::Applied)
                return result;
        }
        SQLite::Statement close(*m_db, "DELETE FROM open_games WHERE room_id = ?");
        close.bind(1, roomId);
        close.exec();
        transaction.commit();
        return ChangeResult::Applied;
    }
    catch (const SQLite::Exception& e)
    {
        log::Error("store: the payout of game {} was not applied: {}", roomId, e.what());
        return ChangeResult::Failed;
    }
}

// Copies the rows out, so the lock and the statement are released before RefundOpenGames deletes
// from the same table.
std::vector<OpenGame> Store::OpenGames()
{
    const std::lock_guard lock(m_mutex);
    std::vector<OpenGame> games;
    SQLite::Statement q(*m_db,
                        "SELECT room_id, account_a, account_b, stake FROM open_games ORDER BY room_id");
    while (q.executeStep())
        games.push_back(OpenGame{q.getColumn(0).getString(),
                                 {q.getColumn(1).getInt64(), q.getColumn(2).getInt64()},
                                 q.getColumn(3).getInt64()});
    return games;
}

// Returns the stakes of each game in open_games and counts the games closed, including those
// closed without a payment. It cannot tell an abandoned game from one in play, so it must run
// while no staked game is going on. It takes no lock itself, as OpenGames and SettleGame each do.
int Store::RefundOpenGames()
{
    int refunded = 0;
    for (const OpenGame& game : OpenGames())
    {
        std::vector<Change> changes;
        // The key must differ from the "stake:" key that OpenStakedGame marked, or the refund
        // would look already applied. If this account already has a change under the "game:" key,
        // nothing is paid a second time.
        for (const int64_t account : game.accounts)
            changes.push_back(Change{account, "game:" + game.roomId, game.stake, 0, {}});
        ChangeResult result = SettleGame(game.roomId, changes);
        if (result == ChangeResult::AlreadyApplied || result == ChangeResult::NoAccount)
            result = SettleGame(game.roomId, {}); // paid before, or the account is gone: only closed
        // A game that could not be settled keeps its row, so a later call tries it again, and the
        // loop goes on with the next one.
        if (result == ChangeResult::Applied)
            ++refunded;
        else
            log::Error("store: the stakes of game {} could not be returned ({})", game.roomId,
                       static_cast<int>(result));
    }
    return refunded;
}

// Runs work under the lock and commits only if it returns true; false is also the answer to an
// SQLite error. Work must use the database it is given and not call back into the store, whose
// methods lock m_mutex and may begin a transaction of their own. Other exceptions roll back and
// pass on to the caller.
bool Store::Transact(const std::function<bool(SQLite::Database&)>& work)
{
    const std::lock_guard lock(m_mutex);
    try
    {
        SQLite::Transaction transaction(*m_db);
        if (!work(*m_db))
            return false; // the transaction rolls back
        transaction.commit();
        return true;
    }
    catch (const SQLite::Exception& e)
    {
        log::Error("store: transaction not applied: {}", e.what());
        return false;
    }
}

// Checks the wallet, marks the key, then writes the wallet and the items. The caller must hold
// m_mutex, have a transaction open and roll it back on any result but Applied: when a late check
// refuses, the mark, the wallet and earlier items are already written.
ChangeResult Store::ApplyIn(const Change& change)
{
    SQLite::Statement wallet(*m_db, "SELECT coin, gold, star FROM wallets WHERE account_idx = ?");
    wallet.bind(1, change.account);
    if (!wallet.executeStep())
        return ChangeResult::NoAccount;
    const int64_t coin = wallet.getColumn(0).getInt64();
    const int64_t gold = wallet.getColumn(1).getInt64();
    const int64_t star = wallet.getColumn(2).getInt64();
    // The three values are copied out by now, so the read can end before the writes begin.
    wallet.reset();

    // A change with an empty key is not tracked and can be applied again and again. Otherwise the
    // primary key does the check: OR IGNORE turns a duplicate into 0 inserted rows instead of an
    // error. Keys count per account, which lets both players of a game use the same stake key.
    if (!change.key.empty())
    {
        SQLite::Statement mark(*m_db, "INSERT OR IGNORE INTO applied_changes (account_idx, change_key) "
                                      "VALUES (?, ?)");
        mark.bind(1, change.account);
        mark.bind(2, change.key);
        if (mark.exec() == 0)
            return ChangeResult::AlreadyApplied;
    }
    // Overflow-safe: deltas come from the server's own tables, but a sum past the int64 range is
    // refused rather than wrapped. Stars stop at zero: a loss never takes more than a player has.
    int64_t newCoin = 0;
    int64_t newGold = 0;
    int64_t newStar = 0;
    // Reaching exactly 0 is allowed: 100 coins with -100 leaves 0, while -101 gives OutOfCoin. The
    // same code is returned when the sum overflows.
    if (__builtin_add_overflow(coin, change.coinDelta, &newCoin) || newCoin < 0)
        return ChangeResult::OutOfCoin;
    if (__builtin_add_overflow(gold, change.goldDelta, &newGold) || newGold < 0)
        return ChangeResult::OutOfGold;
    if (__builtin_add_overflow(star, change.starDelta, &newStar))
        return ChangeResult::Failed;
    // 12 stars with -20 are stored as 0, and the change still counts as Applied. The column's
    // CHECK would reject a negative value.
    newStar = std::max<int64_t>(newStar, 0);
    // Writes totals, not deltas. That holds because m_mutex keeps other threads from changing the
    // wallet since it was read above.
    SQLite::Statement update(*m_db, "UPDATE wallets SET coin = ?, gold = ?, star = ? WHERE account_idx = ?");
    update.bind(1, newCoin);
    update.bind(2, newGold);
    update.bind(3, newStar);
    update.bind(4, change.account);
    update.exec();

    for (const ItemDelta& item : change.items)
    {
        // Read anew for each entry, so an item listed twice adds up: qty 1 with +2 and then +3
        // ends at 6.
        SQLite::Statement find(*m_db, "SELECT qty FROM items WHERE account_idx = ? AND item_type = ? AND "
                                      "item_id = ?");
        find.bind(1, change.account);
        find.bind(2, item.itemType);
        find.bind(3, item.itemId);
        // A missing row counts as 0, so taking from it gives OutOfItems, while a delta of 0
        // creates a row with qty 0.
        const int64_t qty = find.executeStep() ? find.getColumn(0).getInt64() : 0;
        int64_t newQty = 0;
        if (__builtin_add_overflow(qty, item.qtyDelta, &newQty) || newQty < 0)
            return ChangeResult::OutOfItems;
        // ?5 is the new total. ?4 and ?6 may be NULL, meaning "not given": a new row then gets 0
        // and an existing one keeps its value, so an item at level 3 stays at 3 when only its
        // quantity changes.
        SQLite::Statement upsert(*m_db,
                                 "INSERT INTO items (account_idx, item_type, item_id, level, qty, equip) "
                                 "VALUES (?1, ?2, ?3, COALESCE(?4, 0), ?5, COALESCE(?6, 0)) "
                                 "ON CONFLICT (account_idx, item_type, item_id) DO UPDATE SET qty = ?5, "
                                 "level = COALESCE(?4, level), equip = COALESCE(?6, equip)");
        upsert.bind(1, change.account);
        upsert.bind(2, item.itemType);
        upsert.bind(3, item.itemId);
        // A parameter left unbound is NULL in SQLite, which the COALESCE calls rely on. The
        // statement is built anew for each item, so no level or equip carries over from the one
        // before.
        if (item.level)
            upsert.bind(4, *item.level);
        upsert.bind(5, newQty);
        if (item.equip)
            upsert.bind(6, *item.equip);
        upsert.exec();
    }
    return ChangeResult::Applied;
}
} // namespace zorvo::server
