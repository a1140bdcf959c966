#pragma once
// Entry into the event challenges from the match-making room: a request for the spare (10302) or the
// strike (10201) stage is answered here instead of being queued for a rival. The entry is recorded and
// its fee taken in one store transaction (the spare challenge's first entry is free); then a game room
// is made for the player alone and configured with the challenge's rule, and the player gets
// AK_MATCH_MAKING, CM_MATCH_MAKING_SUCCESS (no opponent: the player's own record stands in the
// opponent's place, the room, its password, the stage and an oil pattern) and CM_MATCH_DEAL (the fee,
// the coins before and after). A player who cannot pay gets CM_MATCH_MAKING_FAILED (out of coin).
//
// Thread-safe: the store and the matchmaker are.

#include "game/codec/MsgValue.h"
#include "server/event/EventRules.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zorvo::server
{
class Matchmaker;
class Store;

class EventService
{
public:
    EventService(Matchmaker& matchmaker, Store& store, EventRules rules);

    bool IsEventStage(int alleyId) const { return m_rules.Find(alleyId) != nullptr; }
    const EventRules& Rules() const { return m_rules; }

    // The messages for the asking player, or nothing when alleyId is no challenge stage.
    std::optional<std::vector<net::MsgValue>> Request(int64_t accountIdx, int alleyId);

private:
    Matchmaker& m_matchmaker;
    Store& m_store;
    EventRules m_rules;
};
} // namespace zorvo::server
