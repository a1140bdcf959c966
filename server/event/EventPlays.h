#pragma once
// The entries of each player into each challenge stage, kept in the store's table event_plays: an
// entry is recorded in the same transaction that takes its fee, so the spare challenge's free first
// entry can be had once, however often the player asks at the same moment. The user information's
// per-stage list ("alleys") is read from here, which is how the game knows the next entry is charged.
//
// Thread-safe through the store.

#include "server/Store.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zorvo::server
{
struct EventEntry
{
    ChangeResult result = ChangeResult::Failed;
    int64_t charged = 0; // the fee taken (0 for the free first entry)
    int64_t coinBefore = 0, coinAfter = 0;
};

struct StagePlays
{
    int32_t alleyId = 0;
    int64_t plays = 0;
};

class EventPlays
{
public:
    EventPlays() = delete;

    // Records an entry and takes its fee in one transaction keyed by `key`; with firstEntryFree the
    // account's first entry into the stage costs nothing.
    static EventEntry Enter(Store& store, int64_t account, int32_t alleyId, int64_t fee, bool firstEntryFree,
                            const std::string& key);
    // The stages the account has entered, with their entry counts, by stage id.
    static std::vector<StagePlays> Of(Store& store, int64_t account);
};
} // namespace zorvo::server
