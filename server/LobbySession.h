#pragma once
// The lobby room's answers about the player: the lobby entry with the tutorial step, the profile (user
// info with the per-stage records), the inventory, the bag state, nickname and push-alarm changes, the
// tutorial's completion and the withdrawal request. Everything comes from the store; the nickname is
// checked here (2 to 12 characters, no control characters) before it is kept.
//
// The tutorial is not played yet, so every player enters past it (step 3); the withdrawal of an account
// is not offered by this server (RESPONSE_FAILED). Thread-safe (the store guards itself).

#include "game/net/protocol/MsgValue.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zorvo::server
{
class Store;

class LobbySession
{
public:
    explicit LobbySession(Store& store) : m_store(store) {}

    // The answers to one lobby message of the account, or nothing when it is no command of this kind.
    std::optional<std::vector<net::MsgValue>> Handle(int64_t account, uint16_t cmd,
                                                     const net::MsgValue* data);

    static constexpr int kTutorialStepPast = 3;

private:
    net::MsgValue UserInfo(int64_t account) const;
    net::MsgValue Inventory(int64_t account) const;
    net::MsgValue ChangeNickname(int64_t account, const net::MsgValue* data);

    Store& m_store;
};
} // namespace zorvo::server
