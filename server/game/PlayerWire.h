#pragma once
// A player as the game's client reads it: the user-info map and the item maps, keys in the order its
// record readers take them.

#include "game/codec/MsgValue.h"
#include "server/Store.h"

#include <vector>

namespace zorvo::server
{
net::MsgValue UserInfoMap(const Account& account, const Wallet& wallet);
net::MsgValue ItemMap(const OwnedItem& item);
net::MsgValue ItemList(const std::vector<OwnedItem>& items);
} // namespace zorvo::server
