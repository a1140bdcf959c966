/*
 * Builds a referee with fixed stakes, feeds it messages as two connected players would, and
 * collects what it sends and pays out. Make() only creates it, Start() also joins and readies both
 * slots, and Roll() then plays one whole roll through ActionReady(), Shoot(), Pins() and both
 * end-of-turn messages. Time passes only when a test moves the shared clock. Replies stay queued
 * until Take() drains them, so a test empties the queue just before the step it wants to look at.
 */
#pragma once
// The referee on a virtual clock, fed and read as a game room would (shared by the referee's tests).

#include "game/codec/GameMessage.h"
#include "game/codec/MsgConvert.h"
#include "game/codec/SyncRecords.h"
#include "server/game/GameReferee.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace zorvo::server::refereetest
{
using net::MsgValue;
using ZorvoSocket::ZorvoPacket;

struct Sent
{
    // The receiver: 0, 1 or GameReferee::kBoth.
    int slot;
    uint16_t cmd;
    MsgValue data;
};

class RefereeTest : public ::testing::Test
{
protected:
    double now = 100;
    // Filled by the payout callback and not cleared by Make(), so a test that plays another game
    // resets it first.
    std::optional<Settlement> settled;
    std::unique_ptr<GameReferee> referee;

    GameLocker* locker = nullptr;
    // Set before Start() to change what Make() builds.
    std::function<void(GameSettings&)> configure;

    // Replaces any earlier referee; nobody has joined the new one yet.
    void Make(int frames = 3)
    {
        GameSettings settings;
        settings.stage.alleyId = 10001;
        settings.stage.frames = frames;
        settings.stage.turnSeconds = 25;
        settings.stage.betCoin = 50;
        settings.stage.winCoin = 100;
        settings.stage.winStar = 20;
        settings.stage.loseStar = 6;
        settings.roomId = "room";
        if (configure)
            configure(settings);
        referee = std::make_unique<GameReferee>(
            settings, std::array<GameSeat, 2>{GameSeat{1, "A"}, GameSeat{2, "B"}},
            [this](const Settlement& s)
            {
                // Balances start at 950, so winning the pot of 100 ends at 1050.
                settled = s;
                return std::array<SlotPayout, 2>{SlotPayout{950, 950 + s.coinDelta[0], 0, 0},
                                                 SlotPayout{950, 950 + s.coinDelta[1], 0, 0}};
            },
            now, locker);
    }

    std::vector<Sent> Take()
    {
        std::vector<Sent> out;
        for (auto& o : referee->TakeOutgoing())
        {
            const MsgValue* data = net::MessageData(o.message);
            out.push_back(Sent{o.slot, *net::ReadCommand(o.message), data ? *data : MsgValue()});
        }
        return out;
    }
    static std::vector<uint16_t> Cmds(const std::vector<Sent>& sent)
    {
        std::vector<uint16_t> cmds;
        for (const auto& s : sent)
            cmds.push_back(s.cmd);
        return cmds;
    }
    void Msg(int slot, ZorvoPacket cmd, MsgValue data = MsgValue::EmptyMap())
    {
        referee->Message(slot, static_cast<uint16_t>(cmd), &data, now);
    }
    void Start()
    {
        Make();
        referee->Joined(0, now);
        referee->Joined(1, now);
        Msg(0, ZorvoPacket::NT_GAME_READY);
        Msg(1, ZorvoPacket::NT_GAME_READY);
    }
    void ActionReady()
    {
        Msg(0, ZorvoPacket::NT_GAME_ACTION_READY);
        Msg(1, ZorvoPacket::NT_GAME_ACTION_READY);
    }
    void Shoot(int slot)
    {
        Msg(slot, ZorvoPacket::NT_GAME_ACTION_SHOOT,
            MsgValue(MsgValue::Map{
                {"sync", net::SyncThrowInfo{{0, 0.1f, 0.5f, 0, 0, 8, -20, 0, 3}}.EncodePacket()}}));
    }
    // Bit p of remained is set while pin p stands, so a full rack is 0x7FE.
    void Pins(int slot, int pins, int frame, uint16_t remained)
    {
        Msg(slot, ZorvoPacket::NT_GAME_ACTION_PINS,
            MsgValue(MsgValue::Map{{"pins", net::IntValue(pins)},
                                   {"frame", net::IntValue(frame)},
                                   {"remained", net::UShortValue(remained)}}));
    }
    // One whole roll of the bowler knocking down the lowest-numbered `down` standing pins.
    void Roll(int down)
    {
        ActionReady();
        // Read before the turn ends, since that may pass the bowl to the rival.
        const int bowler = referee->Bowler();
        Shoot(bowler);
        // From a full rack with down = 3, pins 1 to 3 are cleared and 0x7FE becomes 0x7F0.
        uint16_t remained = referee->Standing();
        for (int p = 1, n = 0; p <= 10 && n < down; ++p)
            if (remained & (1u << p))
                remained = static_cast<uint16_t>(remained & ~(1u << p)), ++n;
        Pins(bowler, down, referee->Frame(), remained);
        Msg(0, ZorvoPacket::NT_GAME_END_TURN);
        Msg(1, ZorvoPacket::NT_GAME_END_TURN);
    }
};
} // namespace zorvo::server::refereetest
