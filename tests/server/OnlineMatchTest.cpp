// Two scripted players through the real server: match-making with the stake, a whole 1-vs-1 game with
// its relayed streams, the payout, a player who drops and comes back, and what the game room takes
// and answers on the store (a consumable bought and used, a rank asked for, a developer command
// refused).

#include "server/ServerConfig.h"
#include "server/Store.h"
#include "tests/support/ScriptedPlayer.h"
#include "tests/support/TestServer.h"

#include "game/codec/GameMessage.h"
#include "game/codec/MsgConvert.h"
#include "game/codec/SyncRecords.h"

#include <future>
#include <gtest/gtest.h>

namespace zorvo::test
{
namespace
{
using server::Change;
using server::ChangeResult;

// Each test gets a fresh fixture object, and with it a server of its own, so balances and open
// games start anew and the same seeds can be used again in several tests.
class OnlineMatchTest : public ::testing::Test
{
protected:
    // The default argument keeps the fixture default-constructible, as TEST_F needs, while a
    // derived fixture can still pass a function that changes the server's configuration.
    explicit OnlineMatchTest(const std::function<void(server::ServerConfig&)>& adjust = {}) : server(adjust)
    {
    }
    TestServer server;

    // The seed decides the account: two players made with the same seed on one server sign in as
    // the same account. Coins are added straight in the store, not over the wire, and a count of
    // zero or less leaves the new account as it is.
    std::unique_ptr<ScriptedPlayer> Player(uint32_t seed, int64_t coins)
    {
        auto p = std::make_unique<ScriptedPlayer>(server.Port(), seed);
        EXPECT_GT(p->AccountIdx(), 0);
        if (coins > 0)
        {
            EXPECT_EQ(server.Server().GetStore().Apply(Change{p->AccountIdx(), "", coins, 0, {}}),
                      ChangeResult::Applied);
        }
        return p;
    }
    // Reads the balance from the store rather than from what the client was told, so a test can
    // compare the two. The account must have a wallet, because the result is dereferenced
    // unchecked.
    int64_t Coins(const ScriptedPlayer& p)
    {
        return server.Server().GetStore().GetWallet(p.AccountIdx())->coin;
    }

    // Both ask for stage 10001 (stake 50, prize 100, three frames) and join the game room.
    std::pair<ScriptedPlayer::Match, ScriptedPlayer::Match> Pair(ScriptedPlayer& a, ScriptedPlayer& b)
    {
        EXPECT_TRUE(a.JoinMatchRoom());
        EXPECT_TRUE(b.JoinMatchRoom());
        // The first ask can only be answered once a second player asks, so it runs on its own
        // thread. Without std::launch::async the call could be deferred until get(), and then a
        // would not be in the queue when b asks.
        auto first = std::async(std::launch::async, [&] { return a.AskForMatch(10001); });
        // The head start puts a in the queue before b. Tests rely on this order when they expect a
        // in slot 0 and b in slot 1.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto second = b.AskForMatch(10001);
        const auto matchA = first.get();
        EXPECT_EQ(matchA.failure, 0u);
        EXPECT_EQ(second.failure, 0u);
        EXPECT_EQ(matchA.roomId, second.roomId);
        // Both leave the match room before either joins the game room, and each then joins with
        // the room and password from its own answer.
        a.Leave();
        b.Leave();
        EXPECT_TRUE(a.JoinGameRoom(matchA.roomId, matchA.password));
        EXPECT_TRUE(b.JoinGameRoom(second.roomId, second.password));
        return {matchA, second};
    }
};

TEST_F(OnlineMatchTest, TwoPlayersAreMatchedPlayAWholeGameAndArePaidOnce)
{
    auto a = Player(1, 1000);
    auto b = Player(2, 1000);
    const auto [matchA, matchB] = Pair(*a, *b);
    EXPECT_EQ(matchA.rivalAccountId, b->AccountId());
    // The deal is the stake of one player: 1000 before, 50 taken, 950 after. The store must show
    // the same 950 as the answer.
    EXPECT_EQ(matchA.deal, 50);
    EXPECT_EQ(matchA.before, 1000);
    EXPECT_EQ(matchA.after, 950);
    EXPECT_EQ(Coins(*a), 950) << "the stake is taken at the deal";
    EXPECT_EQ(server.Server().GetStore().OpenGames().size(), 1u) << "recorded open with its stakes";
    EXPECT_GT(matchA.oilZone, 0u);

    // Slot 0 is whoever was first in the queue: a. a: X | 7 2 | 9 / 10 = 48; b: 5 4 | 3 3 | 8 1 = 24.
    auto playA = std::async(std::launch::async, [&] { return a->PlayGame({10, 7, 2, 9, 1, 10}); });
    // The two games have to run at the same time, since each player waits for the other's turns;
    // one takes this thread and the other the async one.
    const auto boardB = b->PlayGame({5, 4, 3, 3, 8, 1});
    const auto boardA = playA.get();
    // Asserted rather than expected, because the checks below read the first mark and the first
    // record, which an unfinished game may not have.
    ASSERT_TRUE(boardA.finished);
    ASSERT_TRUE(boardB.finished);
    EXPECT_EQ(boardA.mySlot, 0);
    EXPECT_EQ(boardB.mySlot, 1);
    // Both boards must hold the same scores and marks, whichever side they were seen from. For a,
    // the strike counts 10 + 7 + 2 = 19, the open frame 9 and the last frame 9 + 1 + 10 = 20,
    // which makes 48.
    for (const auto* board : {&boardA, &boardB})
    {
        EXPECT_EQ(board->score, (std::array<int, 2>{48, 24}));
        EXPECT_EQ(board->marks.front(), "0:1:0:X");
        EXPECT_EQ(board->records.size(), 2u);
    }
    EXPECT_EQ(boardA.result, "win");
    EXPECT_EQ(boardB.result, "lose");
    // The loser's board also carries the winner's new balance: 950 left after the stake plus the
    // prize of 100.
    EXPECT_EQ(net::ToInt64(*boardB.records[0].Find("acoin")), 1050);
    // Every aim sample and snapshot a bowler sent reached its rival, and only its rival.
    for (const uint16_t cmd : {11000, 11010, 11040})
    {
        // Equal counts in both directions show that nothing was lost and nothing echoed: a stream
        // sent back to its own sender would raise that sender's relayed count above what its rival
        // sent.
        EXPECT_EQ(boardB.relayed.at(cmd), boardA.sent.at(cmd)) << cmd;
        EXPECT_EQ(boardA.relayed.at(cmd), boardB.sent.at(cmd)) << cmd;
    }
    EXPECT_EQ(Coins(*a), 1050);
    EXPECT_EQ(Coins(*b), 950);
    EXPECT_EQ(server.Server().GetStore().GetWallet(a->AccountIdx())->star, 20);
    EXPECT_TRUE(server.Server().GetStore().OpenGames().empty()) << "closed by its payout";
}

TEST_F(OnlineMatchTest, MarksFollowTheFramesRollsNotTheStandingCount)
{
    auto a = Player(1, 1000);
    auto b = Player(2, 1000);
    Pair(*a, *b);
    // a: 0 / | X | X 0 / = 20 + 20 + 20 = 60; b: three frames of strikes, a perfect 90.
    const std::vector<int> rollsA{0, 10, 10, 10, 0, 10};
    // Five rolls fill three frames: one strike each in frames 1 and 2, then a strike and two bonus
    // rolls in frame 3. Each frame counts 30.
    const std::vector<int> rollsB{10, 10, 10, 10, 10};
    auto playA = std::async(std::launch::async, [&] { return a->PlayGame(rollsA); });
    const auto boardB = b->PlayGame(rollsB);
    const auto boardA = playA.get();
    ASSERT_TRUE(boardA.finished);
    ASSERT_TRUE(boardB.finished);
    // A mark reads slot, frame from 1, roll from 0, then the symbol. Ten pins on the second roll
    // after a 0 are a spare, so the mark is "0:1:1:/" and not an X; the same holds for the last
    // roll of frame 3, which follows a 0 after the strike.
    const std::vector<std::string> marksA{"0:1:0:0", "0:1:1:/", "0:2:0:X", "0:3:0:X", "0:3:1:0", "0:3:2:/"};
    const std::vector<std::string> marksB{"1:1:0:X", "1:2:0:X", "1:3:0:X", "1:3:1:X", "1:3:2:X"};
    for (const auto* board : {&boardA, &boardB})
    {
        // The marks are split by the slot digit they begin with, so each player's order is checked
        // without fixing how the two players' marks interleave.
        std::vector<std::string> of[2];
        for (const std::string& m : board->marks)
            of[m[0] - '0'].push_back(m);
        EXPECT_EQ(of[0], marksA);
        EXPECT_EQ(of[1], marksB);
        EXPECT_EQ(board->score, (std::array<int, 2>{60, 90}));
    }
}

// The same fixture with developer mode on, which the test below needs because a player asks the
// server for a draw by a developer command.
class DeveloperServerTest : public OnlineMatchTest
{
protected:
    DeveloperServerTest() : OnlineMatchTest([](server::ServerConfig& c) { c.developerMode = true; }) {}
};

TEST_F(DeveloperServerTest, ADrawGoesOnToADeathMatchThatEndsWithOneWinnerPaidOnce)
{
    auto a = Player(1, 1000);
    auto b = Player(2, 1000);
    const auto [matchA, matchB] = Pair(*a, *b);
    // a asks for the developer draw at its first roll.
    a->drawAtRoll = 0;
    // Both scripts are empty: the draw is asked for in place of a's first roll, so no pins have to
    // be planned for this game.
    auto playA = std::async(std::launch::async, [&] { return a->PlayGame({}); });
    const auto drawB = b->PlayGame({});
    const auto drawA = playA.get();
    ASSERT_TRUE(drawA.finished);
    ASSERT_TRUE(drawB.finished);
    EXPECT_EQ(drawA.result, "draw");
    // Asserted, since the rest of the test joins the room named here. Both players must be given
    // the same room and password, or they would never meet again.
    ASSERT_FALSE(drawA.nextRoomId.empty()) << "a draw names the death match's room";
    EXPECT_EQ(drawA.nextRoomId, drawB.nextRoomId);
    EXPECT_EQ(drawA.nextPassword, drawB.nextPassword);
    EXPECT_NE(drawA.nextRoomId, matchA.roomId);
    EXPECT_EQ(drawA.nextAlleyId, 10001u);
    EXPECT_GT(drawA.nextOilZone, 0u);
    // A balance of 950 shows that the draw neither gave the stake back, which would read 1000, nor
    // took a second one, which would read 900.
    EXPECT_EQ(Coins(*a), 950) << "the stakes stay taken for the death match";
    EXPECT_EQ(Coins(*b), 950);

    // Into the death match's room; the ended room takes nobody back.
    a->Leave();
    b->Leave();
    // The check holds in either of two cases: the join itself fails, or it goes through but no
    // game can be finished in that room. PlayGame runs only when the join returned true.
    EXPECT_FALSE(a->JoinGameRoom(matchA.roomId, matchA.password) && a->PlayGame({}, -1, 2).finished)
        << "an ended game room refuses a join";
    // Called whether or not the join above went through, so that a holds no room when it enters
    // the next one.
    a->Leave();
    ASSERT_TRUE(a->JoinGameRoom(drawA.nextRoomId, drawA.nextPassword));
    ASSERT_TRUE(b->JoinGameRoom(drawB.nextRoomId, drawB.nextPassword));
    // Frame 1 is level on pins (a strike counts 10 here), frame 2 leaves b ahead: b wins there.
    a->drawAtRoll = -1;
    // No bonus is added in the death match. Frame 1 is 10 against 4 + 6, frame 2 is 3 + 4 = 7
    // against 5 + 4 = 9, so the totals are 17 and 19. With strike and spare bonuses both would
    // stand at 24 and there would be no winner.
    auto deathA = std::async(std::launch::async, [&] { return a->PlayGame({10, 3, 4}); });
    const auto deathB = b->PlayGame({4, 6, 5, 4});
    const auto boardA = deathA.get();
    ASSERT_TRUE(boardA.finished);
    ASSERT_TRUE(deathB.finished);
    EXPECT_EQ(boardA.score, (std::array<int, 2>{17, 19}));
    EXPECT_EQ(boardA.result, "lose");
    EXPECT_EQ(deathB.result, "win");
    EXPECT_TRUE(boardA.nextRoomId.empty()) << "the series is over";
    EXPECT_EQ(Coins(*a), 950);
    // The pot is the two stakes of the first game, 50 + 50. The winner goes from 950 to 1050 and
    // the loser stays at 950, so the two games together cost one stake each.
    EXPECT_EQ(Coins(*b), 1050) << "the pot once, to the death match's winner";
}

// Neither ask needs a second thread, because a refusal comes back without waiting for a rival. The
// poor player's 10 coins are below the stake of 50.
TEST_F(OnlineMatchTest, APlayerWhoCannotPayIsToldAndNobodyIsMatchedWithoutAStake)
{
    auto rich = Player(3, 1000);
    auto poor = Player(4, 10);
    ASSERT_TRUE(poor->JoinMatchRoom());
    EXPECT_EQ(poor->AskForMatch(10001).failure, 41u) << "RESPONSE_OUT_OF_COIN";
    ASSERT_TRUE(rich->JoinMatchRoom());
    EXPECT_EQ(rich->AskForMatch(99999).failure, 30u) << "not a tour stage";
    // A refused ask must leave the balance untouched: the stake is taken when a match is dealt,
    // not when it is asked for.
    EXPECT_EQ(Coins(*rich), 1000);
}

TEST_F(OnlineMatchTest, ADroppedPlayerReconnectsByItsSessionAndTheGameGoesOn)
{
    auto a = Player(5, 1000);
    auto b = Player(6, 1000);
    Pair(*a, *b);
    auto playA = std::async(std::launch::async, [&] { return a->PlayGame({10, 10, 10, 10, 10}); });
    // The first steps are sent by hand instead of through PlayGame, so that the link drops at a
    // known point, after the game has begun and a turn has been announced.
    b->Send(ZorvoSocket::ZorvoPacket::NT_GAME_READY);
    ASSERT_TRUE(b->WaitFor(ZorvoSocket::ZorvoPacket::CM_GAME_WAIT_TURN));
    b->DropLink();
    // The pause leaves the server time to notice the lost link and tell a that its rival left
    // before the reconnect comes in; a's board counts one leaving and one return.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(b->Reconnect());
    // The rejoined player is told the turn again and both play on to the end.
    const auto boardB = b->PlayGame({0, 0, 0, 0, 0, 0});
    const auto boardA = playA.get();
    EXPECT_EQ(boardA.rivalLeft, 1);
    EXPECT_EQ(boardA.rivalBack, 1);
    EXPECT_TRUE(boardA.finished);
    EXPECT_TRUE(boardB.finished);
    EXPECT_EQ(boardA.result, "win");
    EXPECT_EQ(boardB.score, (std::array<int, 2>{90, 0}));
    // One side ends at 1050 and the other at 950. A stake refunded on top of the payout, or taken
    // again at the reconnect, would change the sum.
    EXPECT_EQ(Coins(*a) + Coins(*b), 2000) << "nothing created, nothing lost";
}
TEST_F(OnlineMatchTest, TheGameRoomTakesConsumablesOnTheStoreAnswersRanksAndRefusesCheats)
{
    using ZorvoSocket::ZorvoPacket;
    auto a = Player(7, 1000);
    auto b = Player(8, 1000);
    // This change gives 10 gold and no coins. The glove is paid for in gold, so the coin total
    // checked at the end is not touched by the purchase.
    ASSERT_EQ(server.Server().GetStore().Apply(Change{a->AccountIdx(), "", 0, 10, {}}),
              ChangeResult::Applied);
    Pair(*a, *b);
    // Looks the stock up in the store at each call, and gives 0 when the account has no such item.
    // The zero is spelled int64_t because both returns of the lambda must have the same type as
    // qty.
    const auto gloves = [&]
    {
        for (const auto& item : server.Server().GetStore().GetItems(a->AccountIdx()))
            if (item.itemType == "GL" && item.itemId == 20002)
                return item.qty;
        return int64_t{0};
    };
    // The turn is stepped by hand up to the point where both sides are ready, so the purchase
    // falls inside a's turn and before its throw.
    a->Send(ZorvoPacket::NT_GAME_READY);
    b->Send(ZorvoPacket::NT_GAME_READY);
    ASSERT_TRUE(a->WaitFor(ZorvoPacket::CM_GAME_START_TURN));
    a->Send(ZorvoPacket::NT_GAME_ACTION_READY);
    b->Send(ZorvoPacket::NT_GAME_ACTION_READY);
    ASSERT_TRUE(a->WaitFor(ZorvoPacket::NT_GAME_ACTION_READY));

    a->Send(ZorvoPacket::RQ_GAME_BUY_CONSUME_ITEM,
            net::MsgValue(net::MsgValue::Map{{"itemId", net::IntValue(20002)}}));
    const auto bought = a->WaitFor(ZorvoPacket::AK_GAME_BUY_CONSUME_ITEM);
    ASSERT_TRUE(bought);
    EXPECT_EQ(net::ToInt32(*net::MessageData(*bought)->Find("res")), 20);
    EXPECT_EQ(server.Server().GetStore().GetWallet(a->AccountIdx())->gold, 7) << "the table's price, 3 gold";
    EXPECT_EQ(gloves(), 1);

    a->Send(ZorvoPacket::RQ_COMMON_RANK, net::MsgValue(net::MsgValue::Map{{"ranktype", net::IntValue(1)}}));
    const auto rank = a->WaitFor(ZorvoPacket::AK_COMMON_RANK);
    ASSERT_TRUE(rank);
    EXPECT_EQ(net::ToInt32(*net::MessageData(*rank)->Find("res")), 20);

    a->Send(ZorvoPacket::NT_GAME_ACTION_SHOOT,
            net::MsgValue(net::MsgValue::Map{
                {"sync", net::SyncThrowInfo{{0, 0.1f, 0.5f, 0, 0, 8, -20, 0, 3}}.EncodePacket()}}));
    // The rival is waited on before the stock is read, so the store is checked only after the
    // server has dealt with the throw.
    ASSERT_TRUE(b->WaitFor(ZorvoPacket::NT_GAME_ACTION_SHOOT));
    ASSERT_TRUE(b->WaitFor(ZorvoPacket::NT_GAME_UPDATE_ITEM)) << "the rival sees the glove in force";
    EXPECT_EQ(gloves(), 0) << "the throw used it";
    // A server not in developer mode refuses the developer commands: the give-up decides the game.
    a->Send(ZorvoPacket::NT_GAME_CHEAT_WIN, net::MsgValue::EmptyMap());
    // The cheat went out first on the same link. Had it been taken, the game would have ended as a
    // win before this give-up was read, and the result below would not be "giveup".
    a->Send(ZorvoPacket::RQ_GAME_GIVEUP);
    const auto end = a->WaitFor(ZorvoPacket::NT_GAME_END);
    ASSERT_TRUE(end);
    EXPECT_EQ(net::MessageData(*end)->Find("result")->AsString(), "giveup");
    // The result message is awaited before the balances are read, so the sum is taken after the
    // game has been settled.
    ASSERT_TRUE(b->WaitFor(ZorvoPacket::NT_GAME_RESULT));
    EXPECT_EQ(Coins(*a) + Coins(*b), 2000);
}

TEST_F(OnlineMatchTest, AMatchedPlayerCannotTakeItsRivalsSeatWithThePassword)
{
    using ZorvoSocket::ZorvoPacket;
    auto a = Player(9, 1000);
    auto b = Player(10, 1000);
    auto outsider = Player(11, 1000);
    // The match is made step by step instead of with Pair(), which would seat both players in the
    // game room at once and leave no time for the twin to come in between.
    ASSERT_TRUE(a->JoinMatchRoom());
    ASSERT_TRUE(b->JoinMatchRoom());
    auto first = std::async(std::launch::async, [&] { return a->AskForMatch(10001); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto matchB = b->AskForMatch(10001);
    const auto matchA = first.get();
    ASSERT_EQ(matchA.roomId, matchB.roomId);
    a->Leave();
    b->Leave();

    // The same account signs in a second time and tries to hold both seats before its rival comes.
    auto twin = std::make_unique<ScriptedPlayer>(server.Port(), 9);
    // The test depends on this: the twin has to be the same account on a second connection, or the
    // join below would only repeat the outsider's case.
    ASSERT_EQ(twin->AccountIdx(), a->AccountIdx());
    ASSERT_TRUE(a->JoinGameRoom(matchA.roomId, matchA.password));
    ASSERT_TRUE(twin->JoinGameRoom(matchA.roomId, matchA.password)) << "its second seat replaces its first";
    // The outsider holds the right room and password but was not matched, so the password alone
    // does not open a seat.
    EXPECT_FALSE(outsider->JoinGameRoom(matchA.roomId, matchA.password)) << "not one of the two players";
    ASSERT_TRUE(b->JoinGameRoom(matchB.roomId, matchB.password)) << "the rival still has its seat";

    // The twin gives up: the game is the rival's, and nobody's coins are made or lost.
    twin->Send(ZorvoPacket::NT_GAME_READY);
    b->Send(ZorvoPacket::NT_GAME_READY);
    twin->Send(ZorvoPacket::RQ_GAME_GIVEUP);
    const auto end = b->WaitFor(ZorvoPacket::NT_GAME_END);
    ASSERT_TRUE(end);
    ASSERT_TRUE(b->WaitFor(ZorvoPacket::NT_GAME_RESULT));
    // The twin plays for a's account, so its give-up costs a the stake already taken, while b gets
    // 950 + 100.
    EXPECT_EQ(Coins(*b), 1050);
    EXPECT_EQ(Coins(*a), 950);
}
} // namespace
} // namespace zorvo::test
