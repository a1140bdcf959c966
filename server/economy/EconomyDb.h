#pragma once
// Helpers the economy's request files share: reading a request's keys, the store's rows inside a
// transaction, caps, days and the answer maps. Internal to server/economy.

#include "game/codec/GameMessage.h"
#include "game/codec/MsgConvert.h"
#include "server/ResultAnswer.h"
#include "server/Store.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <optional>
#include <string>

namespace zorvo::server::economy
{
using net::MsgValue;
using Db = SQLite::Database;

inline constexpr int64_t kDay = 24 * 3600;

inline int64_t DayOf(int64_t now)
{
    return now >= 0 ? now / kDay : -((-now + kDay - 1) / kDay);
}
inline int64_t SecondsToNextDay(int64_t now)
{
    return (DayOf(now) + 1) * kDay - now;
}

// Reads the keys of a request's data with `read`; false when data is no map or a key is missing or
// bad (the request is then refused).
template <class F> bool ReadRequest(const MsgValue* data, F&& read)
{
    if (!data || !data->IsMap())
        return false;
    try
    {
        const net::MsgFieldReader in(*data);
        read(in);
        return true;
    }
    catch (const net::ConvertError&)
    {
        return false;
    }
}

int32_t CodeOf(ChangeResult result);
// A command's number on the wire, as answers carry it.
inline int32_t Cmd(ZorvoSocket::ZorvoPacket p)
{
    return static_cast<int32_t>(p);
}

std::optional<Wallet> WalletIn(Db& db, int64_t account);
std::optional<OwnedItem> ItemIn(Db& db, int64_t account, const std::string& type, int32_t id);

// A change whose positive coin and gold deltas are cut to what the caps leave room for.
Change Capped(Db& db, Change change, int64_t maxCoin, int64_t maxGold);

// How often `counter` was used today (a new day starts at 0).
int64_t DailyCount(Db& db, int64_t account, const std::string& counter, int64_t day);
void BumpDaily(Db& db, int64_t account, const std::string& counter, int64_t day);

MsgValue ItemRecord(const std::string& type, int32_t id, int32_t level, int64_t before, int64_t qty,
                    int32_t equip);
inline MsgValue Answer(int32_t cmd, MsgValue::Map data)
{
    return net::MakeMessage(cmd, MsgValue(std::move(data)));
}
inline MsgValue U(int64_t v)
{
    return MsgValue::UInt(static_cast<uint64_t>(v < 0 ? 0 : v));
}
inline MsgValue I(int64_t v)
{
    return MsgValue::Int(v);
}
} // namespace zorvo::server::economy
