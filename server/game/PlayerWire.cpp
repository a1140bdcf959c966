/*
 * Builds the maps that describe a player and its items to the client. Names, country and balances
 * come from the account and wallet, and the other user fields are constants. ItemList applies
 * ItemMap to each item in the order given.
 */
#include "server/game/PlayerWire.h"

#include <algorithm>
#include <limits>

namespace zorvo::server
{
using net::MsgValue;

namespace
{
// Limits instead of wrapping: -5 becomes 0 and 5000000000 becomes 4294967295.
MsgValue U32(int64_t v)
{
    return MsgValue::UInt(
        static_cast<uint64_t>(std::clamp<int64_t>(v, 0, std::numeric_limits<uint32_t>::max())));
}
} // namespace

MsgValue UserInfoMap(const Account& account, const Wallet& wallet)
{
    MsgValue m = MsgValue::EmptyMap();
    m.Set("account_id", MsgValue(account.accountId));
    m.Set("name", MsgValue(account.name));
    m.Set("name_cnt", U32(0));
    m.Set("pic_url", MsgValue(""));
    m.Set("country", MsgValue(account.country));
    m.Set("tour", U32(1));
    m.Set("league", U32(0));
    m.Set("gold", U32(wallet.gold));
    // The balance goes out twice: signed and unlimited as coin, then held to the 32-bit range as
    // all_coin.
    m.Set("coin", MsgValue::Int(wallet.coin));
    m.Set("all_coin", U32(wallet.coin));
    m.Set("star", U32(wallet.star));
    for (const char* key : {"win_cnt", "lose_cnt", "extra_cnt", "play_cnt"})
        m.Set(key, U32(0));
    m.Set("win_ratio", MsgValue::Float32(0));
    for (const char* key : {"win_straight", "spare_cnt", "strike_cnt", "double_cnt", "turky_cnt", "four_cnt",
                            "five_cnt", "six_cnt", "seven_cnt", "eight_cnt", "nine_cnt", "perfect_cnt"})
        m.Set(key, U32(0));
    m.Set("elo", MsgValue::Int(0));
    return m;
}

MsgValue ItemMap(const OwnedItem& item)
{
    MsgValue m = MsgValue::EmptyMap();
    m.Set("item_type", MsgValue(item.itemType));
    m.Set("item_id", MsgValue::Int(item.itemId));
    m.Set("item_level", MsgValue::Int(item.level));
    // No change is being reported, so both quantities are the current one.
    m.Set("item_before_qty", U32(item.qty));
    m.Set("item_qty", U32(item.qty));
    m.Set("item_equip", U32(item.equip));
    return m;
}

// No items give an empty array, not a null value.
MsgValue ItemList(const std::vector<OwnedItem>& items)
{
    MsgValue::Array out;
    for (const OwnedItem& item : items)
        out.push_back(ItemMap(item));
    return MsgValue(std::move(out));
}
} // namespace zorvo::server
