/*
 * Charges an account for entering a stage, counts the entry, and lists the counts on request.
 * Enter looks for the account's row, takes the fee through the store and raises the count inside
 * one Transact call, so that fee and count go together. A missing row is what marks a first entry.
 */
#include "server/event/EventPlays.h"

#include <SQLiteCpp/SQLiteCpp.h>

namespace zorvo::server
{
EventEntry EventPlays::Enter(Store& store, int64_t account, int32_t alleyId, int64_t fee, bool firstEntryFree,
                             const std::string& key)
{
    EventEntry entry;
    const auto before = store.GetWallet(account);
    if (!before)
    {
        entry.result = ChangeResult::NoAccount;
        return entry;
    }
    entry.coinBefore = before->coin;
    const bool done = store.Transact(
        [&](SQLite::Database& db)
        {
            SQLite::Statement seen(db,
                                   "SELECT plays FROM event_plays WHERE account_idx = ? AND alley_id = ?");
            seen.bind(1, account);
            seen.bind(2, alleyId);
            const bool first = !seen.executeStep();
            // With a fee of 300 and firstEntryFree, the first entry charges 0 and the second 300;
            // a charge of 0 still goes to the store under its key.
            entry.charged = first && firstEntryFree ? 0 : fee;
            Change change;
            change.account = account;
            change.key = key;
            change.coinDelta = -entry.charged;
            entry.result = store.ApplyIn(change);
            // No play is counted unless the fee step was applied; a repeated key that comes back
            // as AlreadyApplied stops here too.
            if (entry.result != ChangeResult::Applied)
                return false;
            SQLite::Statement count(db,
                                    "INSERT INTO event_plays (account_idx, alley_id, plays) VALUES (?, ?, 1) "
                                    "ON CONFLICT (account_idx, alley_id) DO UPDATE SET plays = plays + 1");
            count.bind(1, account);
            count.bind(2, alleyId);
            count.exec();
            return true;
        });
    // Applied was set inside the transaction; if Transact still reports failure, the caller must
    // not take it for a paid entry.
    if (!done && entry.result == ChangeResult::Applied)
        entry.result = ChangeResult::Failed;
    const auto after = store.GetWallet(account);
    entry.coinAfter = after ? after->coin : entry.coinBefore;
    return entry;
}

std::vector<StagePlays> EventPlays::Of(Store& store, int64_t account)
{
    std::vector<StagePlays> plays;
    store.Transact(
        [&](SQLite::Database& db)
        {
            SQLite::Statement q(
                db, "SELECT alley_id, plays FROM event_plays WHERE account_idx = ? ORDER BY alley_id");
            q.bind(1, account);
            while (q.executeStep())
                plays.push_back(StagePlays{q.getColumn(0).getInt(), q.getColumn(1).getInt64()});
            return true;
        });
    return plays;
}
} // namespace zorvo::server
