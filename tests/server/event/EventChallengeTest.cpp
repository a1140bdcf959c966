// The event challenges through the real server with a scripted player: the spare challenge's free
// first entry, its reward tier paid at the end and the charged second entry; the strike challenge's
// fee, its strikes scored into the ranking (asked from the game room, as the result screen does), and
// a player who cannot pay.

#include "game/codec/GameMessage.h"
#include "game/codec/MsgConvert.h"
#include "game/codec/ZorvoPacket.h"
#include "server/LobbySession.h"
#include "server/Store.h"
#include "server/economy/Economy.h"
#include "tests/support/ScriptedPlayer.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

namespace zorvo::test
{
namespace
{
using net::MsgValue;
using server::Change;
using server::ChangeResult;
using ZorvoSocket::ZorvoPacket;

class EventChallengeTest : public ::testing::Test
{
protected:
    TestServer server;

    std::unique_ptr<ScriptedPlayer> Player(int64_t coins)
    {
        auto p = std::make_unique<ScriptedPlayer>(server.Port(), 5);
        EXPECT_GT(p->AccountIdx(), 0);
        const int64_t now = Coins(*p);
        EXPECT_EQ(server.Server().GetStore().Apply(Change{p->AccountIdx(), "", coins - now, 0, {}}),
                  ChangeResult::Applied);
        return p;
    }
    int64_t Coins(const ScriptedPlayer& p)
    {
        return server.Server().GetStore().GetWallet(p.AccountIdx())->coin;
    }
    int64_t Gold(const ScriptedPlayer& p)
    {
        return server.Server().GetStore().GetWallet(p.AccountIdx())->gold;
    }
    ScriptedPlayer::Match Enter(ScriptedPlayer& p, int stage)
    {
        EXPECT_TRUE(p.JoinMatchRoom());
        ScriptedPlayer::Match match = p.AskForMatch(stage);
        p.Leave();
        return match;
    }
    // The per-stage list of the player's user information.
    std::map<int, int64_t> Stages(const ScriptedPlayer& p)
    {
        server::LobbySession lobby(server.Server().GetStore());
        const auto answers =
            lobby.Handle(p.AccountIdx(), static_cast<uint16_t>(ZorvoPacket::RQ_LOBBY_USER_INFO), nullptr);
        std::map<int, int64_t> stages;
        if (!answers || answers->empty())
            return stages;
        for (const MsgValue& row : net::MessageData(answers->front())->Find("alleys")->AsArray())
            stages[net::ToInt32(*row.Find("alley"))] = net::ToInt64(*row.Find("play_cnt"));
        return stages;
    }
};

TEST_F(EventChallengeTest, SpareFirstEntryIsFreeTheTierIsPaidAndTheNextEntryIsCharged)
{
    auto p = Player(1000);
    EXPECT_TRUE(Stages(*p).empty());
    const auto first = Enter(*p, 10302);
    ASSERT_EQ(first.failure, 0u);
    EXPECT_EQ(first.deal, 0);
    EXPECT_EQ(Coins(*p), 1000);
    EXPECT_EQ(Stages(*p), (std::map<int, int64_t>{{10302, 1}}));

    ASSERT_TRUE(p->JoinGameRoom(first.roomId, first.password));
    // Four spares, then the player gives up: the run ends as it stands, at the first tier (3 spares:
    // 300 coins and a bag).
    const ScriptedPlayer::Board board = p->PlayGame({10, 10, 10, 10}, 4, 30, 0);
    ASSERT_TRUE(board.finished);
    EXPECT_EQ(board.marks, (std::vector<std::string>{"0:1:1:/", "0:2:1:/", "0:3:1:/", "0:4:1:/"}));
    EXPECT_EQ(board.score[0], 4);
    EXPECT_EQ(Coins(*p), 1300);
    EXPECT_EQ(Gold(*p), 0);
    p->Leave();

    const auto second = Enter(*p, 10302);
    ASSERT_EQ(second.failure, 0u);
    EXPECT_EQ(second.deal, 200);
    EXPECT_EQ(second.after, 1100);
    EXPECT_EQ(Coins(*p), 1100);
}

TEST_F(EventChallengeTest, StrikeFeeRankAndRefusal)
{
    auto p = Player(300);
    const auto match = Enter(*p, 10201);
    ASSERT_EQ(match.failure, 0u);
    EXPECT_EQ(match.deal, 300);
    EXPECT_EQ(Coins(*p), 0);
    ASSERT_TRUE(p->JoinGameRoom(match.roomId, match.password));
    const ScriptedPlayer::Board board = p->PlayGame({10, 10, 3, 10, 0, 10, 10, 9, 10, 10}, -1, 30, 0);
    ASSERT_TRUE(board.finished);
    EXPECT_EQ(board.score[0], 7);
    ASSERT_EQ(board.records.size(), 1u);
    EXPECT_EQ(net::ToInt32(*board.records[0].Find("totalscore")), 7);

    // The result screen asks for the rank in the game room: the run is ranked with its strikes.
    p->Send(ZorvoPacket::RQ_COMMON_RANK, MsgValue(MsgValue::Map{{"ranktype", net::IntValue(3)}}));
    const auto rank = p->WaitFor(ZorvoPacket::AK_COMMON_RANK);
    ASSERT_TRUE(rank);
    EXPECT_EQ(net::ToInt32(*net::MessageData(*rank)->Find("score")), 7);
    EXPECT_EQ(net::ToInt64(*net::MessageData(*rank)->Find("rank")), 0);
    p->Leave();

    // No coins left: the next entry is refused and nothing is taken.
    const auto refused = Enter(*p, 10201);
    EXPECT_EQ(refused.failure, static_cast<uint32_t>(ZorvoPacket::RESPONSE_OUT_OF_COIN));
    EXPECT_EQ(Coins(*p), 0);
}
} // namespace
} // namespace zorvo::test
