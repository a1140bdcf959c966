// The 1-vs-1 referee, stateful: two players on a virtual clock, each input a script of joins,
// leaves, clock steps and game messages (well-formed ones built from the bytes, and raw MessagePack
// as a hostile client sends it), so the road goes through turns, throws, pins, sync records, item
// boxes, purchases and the settlement. After every step the rack, the scores and the players'
// wallets must stay sound, and the game is paid out at most once with results of the known kinds.

#include "game/codec/GameMessage.h"
#include "game/codec/MsgConvert.h"
#include "game/codec/SyncRecords.h"
#include "server/ServerLog.h"
#include "server/game/GameReferee.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using namespace zorvo::server;
using zorvo::net::MsgValue;
using zorvo::ZorvoSocket::ZorvoPacket;

// Reads the script; past its end every read gives 0.
struct Script
{
    const uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool Done() const { return at >= size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    uint16_t Short() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
    float Float()
    {
        // Mostly small plain values, now and then any bits at all (NaN, infinities, huge).
        const uint8_t kind = Byte();
        // Kinds 0 to 199 give a value from -32 to just under 32: a short of 33792 becomes (33792 -
        // 32768) / 1024 = 1.0.
        if (kind < 200)
            return (static_cast<float>(Short()) - 32768.0f) / 1024.0f;
        uint32_t bits = static_cast<uint32_t>(Short()) | (static_cast<uint32_t>(Short()) << 16);
        float value;
        // Copies the bits instead of converting the number, and does so without breaking the
        // aliasing rules as a pointer cast would.
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
};

[[noreturn]] void Unsound(const char* what)
{
    std::fprintf(stderr, "referee unsound: %s\n", what);
    // libFuzzer takes an abort as a crash and saves the input, so a broken rule can be replayed;
    // the line on stderr tells which rule it was.
    std::abort();
}

// The players' belongings: coins that may never go below zero, and a few consumables.
class Locker : public GameLocker
{
public:
    // The index is the seat, 0 or 1, here and in gold and items.
    int64_t coin[2] = {300, 300};
    int64_t gold[2] = {30, 30};
    // The fourth value is the count: seat 0 holds two of SH 1 and one BO 1, seat 1 holds one GL 2.
    // Stocks this small can run out within a short script, which brings up the OutOfItems answer.
    std::vector<OwnedItem> items[2] = {{{"SH", 1, 1, 2, 0}, {"BO", 1, 1, 1, 1}}, {{"GL", 2, 1, 1, 0}}};
    std::vector<OwnedItem> Items(int slot) override
    {
        if (slot < 0 || slot > 1)
            Unsound("items of a slot that is no seat");
        return items[slot];
    }
    // All or nothing: the first half only checks, and nothing is changed until the coins, the gold
    // and the items have passed, so a refusal leaves the player's belongings as they were.
    ChangeResult Apply(int slot, int64_t coinDelta, int64_t goldDelta, std::vector<ItemDelta> deltas) override
    {
        if (slot < 0 || slot > 1)
            Unsound("a change to a slot that is no seat");
        // The balance may reach zero but not pass it: with 300 coins a delta of -300 is applied
        // and -301 is refused.
        if (coin[slot] + coinDelta < 0)
            return ChangeResult::OutOfCoin;
        if (gold[slot] + goldDelta < 0)
            return ChangeResult::OutOfGold;
        for (const ItemDelta& d : deltas)
        {
            bool found = false;
            for (const OwnedItem& owned : items[slot])
                if (owned.itemType == d.itemType && owned.itemId == d.itemId)
                {
                    found = true;
                    if (owned.qty + d.qtyDelta < 0)
                        return ChangeResult::OutOfItems;
                }
            // Taking from an item the player does not hold is refused, while adding one is fine
            // and makes a new entry further down.
            if (!found && d.qtyDelta < 0)
                return ChangeResult::OutOfItems;
        }
        coin[slot] += coinDelta;
        gold[slot] += goldDelta;
        for (const ItemDelta& d : deltas)
        {
            bool found = false;
            for (OwnedItem& owned : items[slot])
                if (owned.itemType == d.itemType && owned.itemId == d.itemId)
                    owned.qty += d.qtyDelta, found = true;
            // A first item of its kind starts at level 1 when the delta names no level.
            if (!found)
                items[slot].push_back(OwnedItem{d.itemType, d.itemId, d.level.value_or(1), d.qtyDelta, 0});
        }
        return ChangeResult::Applied;
    }
};

// The script picks from this table by a byte modulo its length, so adding, removing or moving an
// entry changes what saved inputs do.
constexpr ZorvoPacket kCommands[] = {
    ZorvoPacket::NT_GAME_READY,          ZorvoPacket::NT_GAME_ACTION_READY,
    ZorvoPacket::NT_GAME_ACTION_SHOOT,   ZorvoPacket::NT_GAME_ACTION_PINS,
    ZorvoPacket::NT_GAME_ACTION_CONTROL, ZorvoPacket::NT_GAME_SYNC_ROLL,
    ZorvoPacket::NT_GAME_SYNC_PINS,      ZorvoPacket::NT_GAME_SYNC_ITEMS,
    ZorvoPacket::NT_GAME_END_TURN,       ZorvoPacket::RQ_GAME_GIVEUP,
    ZorvoPacket::NT_GAME_MESSAGE,        ZorvoPacket::RQ_GAME_BUY_CONSUME_ITEM,
    ZorvoPacket::NT_GAME_EQUIP_BOWL,     ZorvoPacket::RQ_GAME_BET_GO,
    ZorvoPacket::RQ_GAME_BET_STOP,       ZorvoPacket::RQ_GAME_VIEW_AD_BONUS,
    ZorvoPacket::NT_GAME_CHEAT_WIN,      ZorvoPacket::NT_GAME_ACTION_CHEAT,
};

zorvo::net::SyncRollSync Record(Script& s)
{
    zorvo::net::SyncRollSync r;
    r.Id = s.Byte() % 12;
    r.f = s.Short() % 3000;
    for (float& v : r.v)
        v = s.Float();
    return r;
}

// The data of a well-formed message of `cmd`, its values from the script.
MsgValue DataOf(ZorvoPacket cmd, Script& s, const GameReferee& referee)
{
    using zorvo::net::IntValue;
    switch (cmd)
    {
    case ZorvoPacket::NT_GAME_ACTION_SHOOT:
    {
        zorvo::net::SyncThrowInfo info;
        for (float& v : info.v)
            v = s.Float();
        return MsgValue(MsgValue::Map{{"sync", info.EncodePacket()}});
    }
    case ZorvoPacket::NT_GAME_ACTION_PINS:
    {
        // Mostly what the rack allows, now and then anything.
        const bool honest = s.Byte() < 192;
        const uint16_t down = static_cast<uint16_t>(s.Short() & GameReferee::kFullRack);
        // An honest answer is what stands now without the pins in down. With pins 1, 2 and 3
        // standing (0x00e) and down 0x004, remained is 0x00a and the count below comes to 1.
        const uint16_t remained = honest ? static_cast<uint16_t>(referee.Standing() & ~down) : s.Short();
        int count = 0;
        // Bit p is pin p, from 1 to 10. The count is taken from the two masks and not from down,
        // because down may name pins that are already lying.
        for (int p = 1; p <= 10; ++p)
            count += (referee.Standing() >> p & 1) && !(remained >> p & 1);
        // The dishonest values run from -8 to 247 for pins and from -2 to 253 for frame, so the
        // referee meets numbers that are negative as well as too large.
        return MsgValue(MsgValue::Map{{"pins", IntValue(honest ? count : s.Byte() - 8)},
                                      {"frame", IntValue(honest ? referee.Frame() : s.Byte() - 2)},
                                      {"remained", zorvo::net::UShortValue(remained)}});
    }
    case ZorvoPacket::NT_GAME_ACTION_CONTROL:
        return (s.Byte() & 1 ? zorvo::net::SyncControlInfo::CreateSpin(s.Float(), s.Float(), s.Float())
                             : zorvo::net::SyncControlInfo::CreateMove(s.Float(), s.Float()))
            .EncodePacket();
    case ZorvoPacket::NT_GAME_SYNC_ROLL:
        return Record(s).EncodePacket();
    case ZorvoPacket::NT_GAME_SYNC_PINS:
    {
        // Up to 13 records with only 12 possible ids, so the longest list is bound to repeat one.
        std::vector<zorvo::net::SyncRollSync> records(s.Byte() % 14);
        for (auto& r : records)
            r = Record(s);
        return zorvo::net::EncodeSyncList(records);
    }
    case ZorvoPacket::NT_GAME_SYNC_ITEMS:
    {
        std::vector<zorvo::net::SyncItemSync> records(s.Byte() % 4);
        for (auto& r : records)
            r.Id = s.Byte() % 8, r.f = s.Short() % 3000;
        return zorvo::net::EncodeSyncList(records);
    }
    case ZorvoPacket::NT_GAME_MESSAGE:
        // Runs from -16 to 65519, so a few negative numbers come up too.
        return MsgValue(MsgValue::Map{{"imoji", IntValue(s.Short() - 16)}});
    case ZorvoPacket::RQ_GAME_BUY_CONSUME_ITEM:
        return MsgValue(MsgValue::Map{{"itemId", IntValue(s.Byte() % 4)}});
    case ZorvoPacket::NT_GAME_EQUIP_BOWL:
        return MsgValue(MsgValue::Map{{"bowl", IntValue(s.Byte() % 4)}, {"equip", IntValue(s.Byte() % 3)}});
    default:
        return MsgValue::EmptyMap();
    }
}

// Reads only what the referee and the locker show to the outside. It runs after each step, so when
// it fails, the step just taken is the one to look at.
void CheckSound(const GameReferee& referee, const Locker& locker)
{
    if ((referee.Standing() & ~GameReferee::kFullRack) != 0)
        Unsound("a pin outside the rack stands");
    for (int slot = 0; slot < 2; ++slot)
    {
        if (referee.Total(slot) < 0 || referee.Total(slot) > 300 + 10 * 1000)
            Unsound("a total out of any game's range");
        if (locker.coin[slot] < 0 || locker.gold[slot] < 0)
            Unsound("a wallet below zero");
        for (const OwnedItem& item : locker.items[slot])
            if (item.qty < 0)
                Unsound("an item count below zero");
    }
    if (referee.Frame() < 0 || referee.Frame() > 11)
        Unsound("a frame outside the game");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // A static is initialised once per process, so the log is silenced on the first input only;
    // the comma operator gives the variable its value.
    static const bool quiet = (log::SetLevel(log::Level::Off), true);
    (void)quiet;
    Script s{data, size};
    // Only the script moves this clock, so timeouts need no waiting.
    double now = 100;
    int settlements = 0;
    // Declared before the referee, which gets its address, so it is destroyed after it. The same
    // order holds for settlements and settings, which the callback reads by reference.
    Locker locker;

    GameSettings settings;
    settings.stage.alleyId = 10001;
    // One to three frames, so that a short script can play a game to its end. This byte, the
    // deathMatch byte and the seed byte open the script in that order, and the steps follow.
    settings.stage.frames = 1 + s.Byte() % 3;
    settings.stage.turnSeconds = 25;
    settings.stage.betCoin = 50;
    settings.stage.winCoin = 100;
    settings.stage.winStar = 20;
    settings.stage.loseStar = 6;
    settings.roomId = "room";
    settings.deathMatch = s.Byte() & 1;
    settings.consumables = {ConsumeRule{1, "SH", 0, 10}, ConsumeRule{2, "GL", 1, 0}};
    settings.boxBonuses = {10, 20, 50};
    settings.seed = s.Byte();
    settings.pins = {PinBonus{20, 5}, PinBonus{0, 15}};
    GameReferee referee(
        settings, {GameSeat{1, "A"}, GameSeat{2, "B"}},
        [&](const Settlement& paid) -> std::optional<std::array<SlotPayout, 2>>
        {
            // The counter lives outside the callback to last from call to call; a second call is a
            // failure whatever it would pay.
            if (++settlements > 1)
                Unsound("a game paid out twice");
            for (const std::string& result : paid.results)
                if (result != "win" && result != "lose" && result != "giveup" && result != "draw")
                    Unsound("a result of no known kind");
            // With the stakes set above, each player's change must lie between -50 and 2 * 100 +
            // 20 = 220 coins.
            for (int slot = 0; slot < 2; ++slot)
                if (paid.coinDelta[slot] < -settings.stage.betCoin ||
                    paid.coinDelta[slot] > 2 * settings.stage.winCoin + 20)
                    Unsound("a payout beyond the stakes and the bonus");
            return std::array<SlotPayout, 2>{};
        },
        now, &locker);

    while (!s.Done())
    {
        // The low bit is the seat and the bits above it choose the action: 3 is seat 1 and action
        // 1, a leave. Each pass spends at least this byte, so the loop ends.
        const uint8_t op = s.Byte();
        const int slot = op & 1;
        // Actions 4 to 7 all fall to the default, so half of the values of op send a well-formed
        // message.
        switch ((op >> 1) % 8)
        {
        case 0:
            referee.Joined(slot, now);
            break;
        case 1:
            if (s.Byte() < 32) // rarely: a player goes
                referee.Left(slot, s.Byte() & 1, now);
            break;
        case 2:
            // A step is 0 to 63.75, against turnSeconds of 25, so a single step can run past a
            // whole turn.
            now += s.Byte() * 0.25;
            referee.Tick(now);
            break;
        case 3:
        {
            // Raw MessagePack as data, for the decoders' own checks.
            const std::size_t length = s.Byte();
            // Never takes more than the script still has: with 10 bytes left and a length of 200,
            // take is 10. The inner min keeps the subtraction from wrapping.
            const std::size_t take = std::min(length, s.size - std::min(s.at, s.size));
            const auto decoded = zorvo::net::DecodeMsgPack(s.data + s.at, take);
            // Moved on whether or not the decoding worked, so the command byte is the one right
            // after the raw data.
            s.at += take;
            const ZorvoPacket cmd = kCommands[s.Byte() % std::size(kCommands)];
            // Bytes that do not decode are passed on as null, so the referee also meets commands
            // without data.
            referee.Message(slot, static_cast<uint16_t>(cmd), decoded.ok ? &decoded.value : nullptr, now);
            break;
        }
        default:
        {
            const ZorvoPacket cmd = kCommands[s.Byte() % std::size(kCommands)];
            // The bowler speaks most of the time, as in a real game.
            const int from = s.Byte() < 200 ? referee.Bowler() : slot;
            const MsgValue message = DataOf(cmd, s, referee);
            referee.Message(from, static_cast<uint16_t>(cmd), &message, now);
            break;
        }
        }
        // Emptied after each step, so a message with a bad slot is caught right where it was made.
        // Besides the two seats only kBoth is a valid address.
        for (const auto& out : referee.TakeOutgoing())
            if (out.slot != GameReferee::kBoth && (out.slot < 0 || out.slot > 1))
                Unsound("a message to a slot that is no seat");
        CheckSound(referee, locker);
    }
    return 0;
}
