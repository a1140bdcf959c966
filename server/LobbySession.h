#pragma once
// The lobby room's answers about the player: the lobby entry with the tutorial step, the profile (user
// info with the per-stage records), the inventory, the bag state, nickname and push-alarm changes, the
// tutorial's completion and the withdrawal request. Everything comes from the store; the nickname is
// checked here (2 to 12 characters, no control characters) before it is kept.
//
// Tutorial progress is kept per account: the lobby entry reports it (0 the in-lane tutorial is due, 1 the
// lobby tour, 2 and above done, 3 past everything) and each completion report moves it one step on, up
// to 3. An account that has reported nothing yet enters at kNewAccountTutorialStep: the game has no
// first-run tutorial screens yet, so new players start past it (0 once they exist). The withdrawal of
// an account is not offered by this server (RESPONSE_FAILED). Thread-safe (the store guards itself).

#include "game/codec/MsgValue.h"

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
    static constexpr int kNewAccountTutorialStep = kTutorialStepPast;

private:
    net::MsgValue UserInfo(int64_t account) const;
    net::MsgValue Inventory(int64_t account) const;
    net::MsgValue ChangeNickname(int64_t account, const net::MsgValue* data);

    Store& m_store;
};
} // namespace zorvo::server
