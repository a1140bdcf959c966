// The referee of a 1-vs-1 game on a virtual clock: the road of a roll, the checks on what a bowler
// reports, the clock, a dropped player and the payout.

#include "tests/server/GameRefereeFixture.h"
#include "tests/support/TenPinSheet.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace zorvo::server
{
namespace
{
using net::MsgValue;
using refereetest::RefereeTest;
using refereetest::Sent;
using ZorvoSocket::ZorvoPacket;

// Plays one strike and compares the commands after each step as a whole list, so an extra, missing
// or misplaced message fails. Each Take() empties the queue, so a list holds only what the step
// before it caused.
TEST_F(RefereeTest, ARollGoesDownTheRoadInOrderAndTheRelayReachesOnlyTheOtherPlayer)
{
    Start();
    auto sent = Take();
    // The first two are the same command sent once to each slot, each with the receiver's own slot
    // number in it.
    EXPECT_EQ(Cmds(sent), (std::vector<uint16_t>{10200, 10200, 10300, 10400, 10500}));
    EXPECT_EQ(sent[0].slot, 0);
    EXPECT_EQ(sent[1].slot, 1);
    EXPECT_EQ(net::ToUInt32(*sent[1].data.Find("slot")), 1u);
    // 2046 is 0x7FE, bits 1 to 10: all ten pins stand.
    EXPECT_EQ(net::ToUInt32(*sent[2].data.Find("remained")), 2046u);
    EXPECT_EQ(sent[3].slot, 0) << "slot 0 bowls first";

    Msg(0, ZorvoPacket::NT_GAME_ACTION_READY);
    EXPECT_TRUE(Take().empty()) << "the clock waits for both";
    Msg(1, ZorvoPacket::NT_GAME_ACTION_READY);
    EXPECT_EQ(Cmds(Take()), (std::vector<uint16_t>{10600}));

    // The spin's power of 1.7 is above the limit and must reach the rival as 1.0. The bowler gets
    // no copy of its own control message.
    Msg(0, ZorvoPacket::NT_GAME_ACTION_CONTROL,
        MsgValue(
            MsgValue::Map{{"sync", net::SyncControlInfo::CreateSpin(1.7f, -0.2f, 0.25f).EncodePacket()}}));
    sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].slot, 1);
    net::SyncControlInfo relayed;
    ASSERT_TRUE(relayed.DecodePacket(*sent[0].data.Find("sync")));
    EXPECT_EQ(relayed.GetV1(), 1.0f) << "power clamped";

    // Slot 1 is not the bowler, so nothing goes out and the roll stays open for slot 0's throw.
    Shoot(1);
    EXPECT_TRUE(Take().empty()) << "a throw out of turn is refused";
    Shoot(0);
    sent = Take();
    ASSERT_EQ(Cmds(sent), (std::vector<uint16_t>{10800}));
    EXPECT_EQ(sent[0].slot, GameReferee::kBoth) << "the throw is echoed to both";

    Pins(0, 10, 1, 0);
    sent = Take();
    EXPECT_EQ(Cmds(sent), (std::vector<uint16_t>{10900, 11200, 11300}));
    EXPECT_EQ(sent[1].data.Find("mark")->AsString(), "X");
    Msg(0, ZorvoPacket::NT_GAME_END_TURN);
    Msg(1, ZorvoPacket::NT_GAME_END_TURN);
    sent = Take();
    // The turn's end and the start of the next roll come in one batch, once both players have
    // reported the end.
    EXPECT_EQ(Cmds(sent), (std::vector<uint16_t>{11100, 10300, 10500, 10400}));
    EXPECT_EQ(referee->Bowler(), 1) << "a strike closes the frame: the rival bowls";
}

// Every report follows a proper throw on a full rack, 0x7FE. Clearing 0x6 takes pins 1 and 2 away,
// so a count of 2 would fit that mask. The wrong frame and the wrong player use such a matching
// pair, and so can only be refused for the frame or the slot.
TEST_F(RefereeTest, ImpossiblePinReportsAreRefused)
{
    struct Case
    {
        const char* what;
        int slot, pins, frame;
        uint16_t remained;
    } cases[] = {
        {"more down than the rack lost", 0, 5, 1, 0x7FE & ~0x6},
        {"a fallen pin standing up again", 0, 1, 1, 0x7FE},
        {"the wrong frame", 0, 2, 2, 0x7FE & ~0x6},
        {"from the player who does not bowl", 1, 2, 1, 0x7FE & ~0x6},
        {"a negative count", 0, -1, 1, 0x7FE},
    };
    for (const Case& c : cases)
    {
        // A new game for each case, so that a report wrongly accepted could not change what the
        // next one is checked against.
        Start();
        ActionReady();
        Shoot(0);
        Take();
        Pins(c.slot, c.pins, c.frame, c.remained);
        EXPECT_TRUE(Take().empty()) << c.what;
        // The refusal leaves the roll open, so the bowler can still send a proper report.
        EXPECT_EQ(referee->GetPhase(), GameReferee::Phase::Roll) << c.what;
    }
    // Before the throw nothing may be reported either.
    Start();
    ActionReady();
    Take();
    // A miss on a full rack in the right frame would be valid after a throw; only the missing
    // throw makes it wrong.
    Pins(0, 0, 1, 0x7FE);
    EXPECT_TRUE(Take().empty());
}

// Three frames by the usual ten-pin rules. Slot 0 has 10 + 7 + 2 = 19, then 9, then 9 + 1 + 10 =
// 20, in all 48. Slot 1 has no strike or spare and adds up its pins: 9 + 6 + 9 = 24.
TEST_F(RefereeTest, AWholeGameIsScoredWithTheGamesOwnRulesAndPaidOut)
{
    Start();
    // Frame by frame: A strikes, B 5 4; A 7 2, B 3 3; A 9 1 then 10 in the last frame, B 8 1.
    for (const int down : {10, 5, 4, 7, 2, 3, 3, 9, 1, 10, 8, 1})
        Roll(down);
    ASSERT_TRUE(referee->Ended());
    EXPECT_EQ(referee->Total(0), 19 + 9 + 20);
    EXPECT_EQ(referee->Total(1), 9 + 6 + 9);
    EXPECT_EQ(referee->Results()[0], "win");
    EXPECT_EQ(referee->Results()[1], "lose");
    ASSERT_TRUE(settled);
    // The winner gets the whole pot of 100 and the loser 0, not -50, because the stakes were taken
    // before the game.
    EXPECT_EQ(settled->coinDelta, (std::array<int64_t, 2>{100, 0}));
    EXPECT_EQ(settled->starDelta, (std::array<int64_t, 2>{20, -6}));
    const auto sent = Take();
    // Nothing was drained during the game, so the result has to be searched for among all its
    // messages.
    const auto result = std::find_if(sent.begin(), sent.end(), [](const Sent& s) { return s.cmd == 11500; });
    ASSERT_NE(result, sent.end());
    const auto& records = result->data.Find("result")->AsArray();
    ASSERT_EQ(records.size(), 2u);
    // The balance of 950 that the fixture's payout reports, plus the 100 won.
    EXPECT_EQ(net::ToInt64(*records[0].Find("acoin")), 1050);
    EXPECT_EQ(net::ToInt32(*records[1].Find("totalscore")), 24);
    EXPECT_EQ(records[0].Find("str")->AsString(), "win");
}

// Plays the games in pairs, one for each slot, and compares the marks, the total and the counts of
// strikes, spares and runs with an independent score sheet. The 3 hand-picked and 41 seeded games
// make 44, so the pairing leaves none out.
TEST_F(RefereeTest, MarksAndCountsMatchAScoreSheetKeptByHand)
{
    // Hand-picked games (0 then 10 is a spare; X, 0, 10 in the last frame a strike, a zero and a
    // spare; a perfect game; a game with two separate runs of three), then seeded ones.
    std::vector<std::vector<int>> games = {
        {0, 10, 0, 10, 10, 0, 10, 10, 10, 10, 3, 4, 0, 0, 10, 0, 10},
        {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10},
        {10, 10, 10, 1, 2, 10, 10, 10, 10, 0, 10, 5, 5, 0},
    };
    for (uint64_t seed = 1; seed <= 41; ++seed)
        games.push_back(test::TenPinSheet::RandomGame(seed, 10));
    for (size_t g = 0; g + 1 < games.size(); g += 2)
    {
        SCOPED_TRACE("games " + std::to_string(g) + " and " + std::to_string(g + 1));
        settled.reset();
        Make(10);
        referee->Joined(0, now);
        referee->Joined(1, now);
        Msg(0, ZorvoPacket::NT_GAME_READY);
        Msg(1, ZorvoPacket::NT_GAME_READY);
        // Points into games, which must not grow from here on.
        const std::array<const std::vector<int>*, 2> rolls{&games[g], &games[g + 1]};
        std::array<size_t, 2> next{};
        std::array<std::vector<std::string>, 2> marks;
        // Starts at -1, so a slot that never gets a score message cannot pass for one that scored
        // 0.
        std::array<int, 2> lastTotal{-1, -1};
        while (!referee->Ended())
        {
            // The referee decides who bowls; the test only hands over that player's next roll. A
            // strike or an extra roll in the last frame therefore needs no special treatment here.
            const auto slot = static_cast<size_t>(referee->Bowler());
            // Stops before reading past the list when the referee does not close the last frame in
            // time.
            ASSERT_LT(next[slot], rolls[slot]->size()) << "the referee wants more rolls than the game has";
            Roll((*rolls[slot])[next[slot]++]);
            for (const Sent& s : Take())
            {
                if (s.cmd == static_cast<uint16_t>(ZorvoPacket::NT_GAME_UPDATE_MARK) &&
                    s.slot == GameReferee::kBoth)
                    marks[net::ToUInt32(*s.data.Find("slot"))].push_back(s.data.Find("mark")->AsString());
                // Each score message overwrites the one before, so the value left at the end is
                // the final total, while the marks above are kept in order.
                if (s.cmd == static_cast<uint16_t>(ZorvoPacket::NT_GAME_UPDATE_SCORE) &&
                    s.slot == GameReferee::kBoth)
                    lastTotal[net::ToUInt32(*s.data.Find("slot"))] = net::ToInt32(*s.data.Find("score"));
            }
        }
        ASSERT_TRUE(settled);
        for (size_t slot = 0; slot < 2; ++slot)
        {
            SCOPED_TRACE("slot " + std::to_string(slot));
            const auto sheet = test::TenPinSheet::Of(*rolls[slot], 10);
            // Together with the check in the loop this shows that the referee asked for exactly
            // the rolls of the game, no more and no fewer.
            EXPECT_EQ(next[slot], rolls[slot]->size());
            EXPECT_EQ(marks[slot], sheet.marks);
            EXPECT_EQ(lastTotal[slot], sheet.total);
            const SlotStats& stats = settled->stats[slot];
            EXPECT_EQ(stats.strikes, sheet.strikes);
            EXPECT_EQ(stats.spares, sheet.spares);
            EXPECT_EQ(stats.doubles, sheet.doubles);
            EXPECT_EQ(stats.turkeys, sheet.turkeys);
            EXPECT_EQ(stats.perfect, sheet.perfect);
        }
    }
}

// The turn lasts 25 s and the grace brings it to 30 s. A tick at 29 s does nothing and one at 31 s
// ends the roll.
TEST_F(RefereeTest, TheClockTimesOutABowlerWithARollOfNothing)
{
    Start();
    ActionReady();
    Take();
    now += 29;
    referee->Tick(now);
    EXPECT_TRUE(Take().empty());
    now += 2; // past the turn time and the grace
    referee->Tick(now);
    const auto sent = Take();
    // After the timeout notice come the same three messages as after a reported roll, here with no
    // pins down.
    EXPECT_EQ(Cmds(sent), (std::vector<uint16_t>{10700, 10900, 11200, 11300}));
    EXPECT_EQ(net::ToUInt32(*sent[1].data.Find("pins")), 0u);
    // The referee closes the roll itself but then waits for the players to end the turn, as after
    // a normal roll.
    EXPECT_EQ(referee->GetPhase(), GameReferee::Phase::EndTurn);
}

// The turn's clock starts at ActionReady(). Slot 1 leaves 10 s later and returns after 20 s, which
// must cost slot 0, the bowler, none of its time.
TEST_F(RefereeTest, ADroppedPlayerIsWaitedForAndLosesOnlyWhenAwayTooLong)
{
    Start();
    ActionReady();
    Take();
    now += 10;
    referee->Left(1, false, now);
    auto sent = Take();
    ASSERT_EQ(Cmds(sent), (std::vector<uint16_t>{12100}));
    EXPECT_EQ(sent[0].slot, 0);
    now += 20; // the clock stands while the rival is away
    // 30 s have passed since the turn began, so a clock that kept running would have reached its
    // limit by now.
    referee->Tick(now);
    EXPECT_TRUE(Take().empty());
    referee->Joined(1, now);
    sent = Take();
    ASSERT_EQ(Cmds(sent), (std::vector<uint16_t>{12101}));
    // In milliseconds.
    EXPECT_EQ(net::ToUInt64(*sent[0].data.Find("remain_timer")), 20000u) << "30 s less the 10 s used";

    referee->Left(1, false, now);
    // An absence of 20 s was waited out above, while 26 s is too long. The count starts anew with
    // each leaving.
    now += 26;
    referee->Tick(now);
    ASSERT_TRUE(referee->Ended());
    EXPECT_EQ(referee->Results()[1], "giveup");
    EXPECT_EQ(referee->Results()[0], "win");
}

// Three ways to end without a played game: one player gives up, nobody comes, or only one comes.
TEST_F(RefereeTest, GivingUpAndNoShowsDecideTheStakes)
{
    Start();
    Take();
    Msg(1, ZorvoPacket::RQ_GAME_GIVEUP);
    auto sent = Take();
    // The notice of the giving up goes out ahead of everything the end of the game adds.
    EXPECT_EQ(sent.front().cmd, 11601);
    EXPECT_EQ(referee->Results()[1], "giveup");
    EXPECT_EQ(settled->coinDelta, (std::array<int64_t, 2>{100, 0}));

    // Nobody came: both stakes go back.
    settled.reset();
    // Only Make(), not Start(): the referee waits for players who never join, and 61 s is past
    // that wait.
    Make();
    now += 61;
    referee->Tick(now);
    ASSERT_TRUE(referee->Ended());
    // Each gets its stake of 50 back, not a share of winnings.
    EXPECT_EQ(settled->coinDelta, (std::array<int64_t, 2>{50, 50}));
    // Only one came and was ready: it wins.
    Make();
    referee->Joined(0, now);
    Msg(0, ZorvoPacket::NT_GAME_READY);
    now += 61;
    referee->Tick(now);
    EXPECT_EQ(referee->Results()[0], "win");
}

// What a bowler sends about moving bodies is checked and normalised before the rival sees it. A
// list is relayed as a whole or not at all.
TEST_F(RefereeTest, SnapshotsAreCheckedBeforeTheyAreRelayed)
{
    Start();
    ActionReady();
    Shoot(0);
    Take();
    // Sends the records as slot 0 and returns what came out: one message if they were relayed,
    // none if they were refused.
    const auto pins = [&](std::vector<net::SyncRollSync> records)
    {
        Msg(0, ZorvoPacket::NT_GAME_SYNC_PINS,
            MsgValue(MsgValue::Map{{"sync", net::EncodeSyncList(records)}}));
        return Take();
    };
    // The rotation is in v[3] to v[6]. Here it is (0, 0, 0, 2), of length 2, so the relay must
    // carry 1 in the last place.
    net::SyncRollSync good{3, 120, {0, 0.2f, 18, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0}};
    auto sent = pins({good});
    ASSERT_EQ(sent.size(), 1u);
    std::vector<net::SyncRollSync> relayed;
    ASSERT_TRUE(net::DecodeSyncList(*sent[0].data.Find("sync"), relayed));
    EXPECT_FLOAT_EQ(relayed[0].v[6], 1.0f) << "quaternion normalised";

    net::SyncRollSync nan = good;
    nan.v[0] = std::nanf("");
    net::SyncRollSync badId = good;
    badId.Id = 11;
    // One bad record spoils the whole list, even next to a good one.
    EXPECT_TRUE(pins({good, nan}).empty());
    EXPECT_TRUE(pins({badId}).empty());

    // No more records than the lane has bodies, each stamped near the roll's own step count.
    EXPECT_EQ(pins(std::vector<net::SyncRollSync>(11, good)).size(), 1u);
    EXPECT_TRUE(pins(std::vector<net::SyncRollSync>(12, good)).empty());
    net::SyncRollSync ahead = good;
    // The clock has not moved since the throw, so the roll is at step 0. The stamp of 120 was near
    // enough, 60000 is not.
    ahead.f = 60000;
    EXPECT_TRUE(pins({ahead}).empty());
    // The single record of NT_GAME_SYNC_ROLL is held to the same limit on its stamp.
    Msg(0, ZorvoPacket::NT_GAME_SYNC_ROLL, MsgValue(MsgValue::Map{{"sync", ahead.EncodePacket()}}));
    EXPECT_TRUE(Take().empty());
    now += 10; // 500 steps into the roll
    // 10 s make 500 steps, 50 a second, so this stamp is 20 steps ahead and passes.
    ahead.f = 520;
    EXPECT_EQ(pins({ahead}).size(), 1u);
    // The record accepted at the start of the roll is now too old; the limit works in both
    // directions.
    EXPECT_TRUE(pins({good}).empty()) << "380 steps behind the roll";
    // The box's records have a limit on their number as well.
    Msg(0, ZorvoPacket::NT_GAME_SYNC_ITEMS,
        MsgValue(MsgValue::Map{{"sync", net::EncodeSyncList(std::vector<net::SyncItemSync>(12))}}));
    EXPECT_TRUE(Take().empty());
}

// With a single frame the first one is already the last. The strike keeps slot 0 on the lane with
// ten new pins, and the total is 10 + 3 + 7 = 20.
TEST_F(RefereeTest, TheLastFrameSetsAFreshRackAfterAStrike)
{
    // Done by hand instead of through Start(), which builds a game of three frames.
    Make(1);
    referee->Joined(0, now);
    referee->Joined(1, now);
    Msg(0, ZorvoPacket::NT_GAME_READY);
    Msg(1, ZorvoPacket::NT_GAME_READY);
    Roll(10);
    EXPECT_EQ(referee->Standing(), GameReferee::kFullRack);
    EXPECT_EQ(referee->Bowler(), 0);
    Roll(3);
    // Seven pins are left after the 3, so this clears the rack, yet no fourth roll follows.
    Roll(7);
    EXPECT_EQ(referee->Bowler(), 1) << "three rolls close the last frame";
    EXPECT_EQ(referee->Total(0), 20);
}
// No nextGame hook is set here, so a draw ends the matter and each stake of 50 goes back.
TEST_F(RefereeTest, ADrawReturnsBothStakesAndNoFurtherGameFollows)
{
    Start();
    // Two players, three frames and two rolls a turn make 12. A turn is always two rolls here, so
    // an even roll is the first of a frame, and each player bowls 3 then 4.
    for (int roll = 0; roll < 12; ++roll)
        Roll(roll % 2 == 0 ? 3 : 4); // 7 a frame for both
    ASSERT_TRUE(referee->Ended());
    ASSERT_TRUE(settled);
    EXPECT_EQ(settled->coinDelta, (std::array<int64_t, 2>{50, 50}));
    EXPECT_EQ(settled->starDelta, (std::array<int64_t, 2>{0, 0}));
    const auto sent = Take();
    const auto result = std::find_if(sent.begin(), sent.end(), [](const Sent& s) { return s.cmd == 11500; });
    ASSERT_NE(result, sent.end());
    EXPECT_FALSE(result->data.Find("nextGame")->AsBool());
    EXPECT_EQ(result->data.Find("roomId"), nullptr) << "the next room's keys only come with a next game";
    for (const MsgValue& record : result->data.Find("result")->AsArray())
    {
        EXPECT_EQ(record.Find("str")->AsString(), "draw");
        // 7 in each of three frames.
        EXPECT_EQ(net::ToInt32(*record.Find("totalscore")), 21);
    }
}

// The counter shows when the referee asks for another room: once after the played draw, and not
// again in the two games that end level because players were missing.
TEST_F(RefereeTest, APlayedDrawGoesOnToADeathMatchWithTheStakesStillTaken)
{
    int made = 0;
    configure = [&made](GameSettings& s)
    {
        s.nextGame = [&made]
        {
            ++made;
            return std::optional<NextGame>(NextGame{"next-room", "secret", 10001, 2});
        };
    };
    // Drains the queue, so it gives the result only once per game; without a result message it
    // returns a default value that is no map.
    const auto resultOf = [this]
    {
        const auto sent = Take();
        const auto it = std::find_if(sent.begin(), sent.end(), [](const Sent& s) { return s.cmd == 11500; });
        return it == sent.end() ? MsgValue() : it->data;
    };

    // Played to a draw with both players here: the death match's room, no stake back.
    Start();
    for (int roll = 0; roll < 12; ++roll)
        Roll(roll % 2 == 0 ? 3 : 4);
    ASSERT_TRUE(referee->Ended());
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(settled);
    // Neither a win nor a refund: the 50 from each player stays in for the next game.
    EXPECT_EQ(settled->coinDelta, (std::array<int64_t, 2>{0, 0}));
    EXPECT_TRUE(settled->nextGame);
    MsgValue result = resultOf();
    ASSERT_TRUE(result.IsMap());
    EXPECT_TRUE(result.Find("nextGame")->AsBool());
    EXPECT_EQ(result.Find("roomId")->AsString(), "next-room");
    EXPECT_EQ(result.Find("password")->AsString(), "secret");
    EXPECT_EQ(net::ToUInt32(*result.Find("alleyId")), 10001u);
    // Room, password, alley and oil zone are those the hook returned.
    EXPECT_EQ(net::ToUInt32(*result.Find("oil_zone")), 2u);

    // Both gone for good mid-game: decided as it stands, a draw, the stakes back and no next game.
    settled.reset();
    Start();
    // Neither player has bowled, so the score stands level at 0 when the wait runs out.
    referee->Left(0, false, now);
    referee->Left(1, false, now);
    now += 30;
    referee->Tick(now);
    ASSERT_TRUE(referee->Ended());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(settled->coinDelta, (std::array<int64_t, 2>{50, 50}));
    EXPECT_FALSE(resultOf().Find("nextGame")->AsBool());

    // A game nobody started: the stakes back, no next game.
    settled.reset();
    Make();
    now += 61;
    referee->Tick(now);
    ASSERT_TRUE(referee->Ended());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(settled->coinDelta, (std::array<int64_t, 2>{50, 50}));
}

// In a death match only fallen pins count, and the game ends after the first frame in which the
// players differ. Frame 1 is level at 10 against 4 + 6, and frame 2 decides with 7 against 9,
// though the settings allow three frames.
TEST_F(RefereeTest, ADeathMatchIsDecidedByTheFirstFrameThatLeavesOnePlayerAheadOnPins)
{
    int made = 0;
    configure = [&made](GameSettings& s)
    {
        s.deathMatch = true;
        s.nextGame = [&made]
        {
            ++made;
            return std::optional<NextGame>(NextGame{"again", "pw", 10001, 1});
        };
    };
    Start();
    Roll(10); // a strike counts its ten pins
    Roll(4);
    Roll(6);
    EXPECT_FALSE(referee->Ended()) << "level after frame 1: the next round";
    EXPECT_EQ(referee->Frame(), 2);
    Roll(3);
    Roll(4);
    // Slot 0 has finished its frame and the totals differ, but slot 1 still has its two rolls to
    // come.
    EXPECT_FALSE(referee->Ended()) << "frame 2 is decided when both have bowled it";
    Roll(5);
    Roll(4);
    ASSERT_TRUE(referee->Ended());
    // 10 + 7 = 17 against 10 + 9 = 19. With the usual bonuses for the strike and the spare both
    // would stand at 24, so this also tells the two ways of counting apart.
    EXPECT_EQ(referee->Total(0), 17);
    EXPECT_EQ(referee->Total(1), 19);
    EXPECT_EQ(referee->Results()[1], "win");
    ASSERT_TRUE(settled);
    EXPECT_EQ(settled->coinDelta, (std::array<int64_t, 2>{0, 100})) << "the pot once, no stake back";
    // A decided game asks for no further room.
    EXPECT_EQ(made, 0);

    // Level to the end: another death match follows.
    settled.reset();
    Start();
    // 7 against 7 in each of the three frames, so no frame decides and the game runs to its full
    // length.
    for (int roll = 0; roll < 12; ++roll)
        Roll(roll % 2 == 0 ? 3 : 4);
    ASSERT_TRUE(referee->Ended());
    EXPECT_EQ(made, 1);
    // As after an ordinary played draw, the stakes stay in for the game that follows.
    EXPECT_EQ(settled->coinDelta, (std::array<int64_t, 2>{0, 0}));
}

// Slot 0's pins give 20 for a win and slot 1's give 15 as a consolation. A win on score pays 100 +
// 20 and 0 + 15. A draw pays the stake of 50 and the consolation, which is 0 for slot 0. Giving up
// forfeits the consolation, and a game that never started earns no bonus.
TEST_F(RefereeTest, PinSetsAddTheirBonusToAPlayedGameInTheSamePayout)
{
    struct Case
    {
        const char* name;
        // A negative value makes slot 1 bowl the same 3 and 4 as slot 0, for a draw.
        int rolls1;      // what slot 1 knocks down each roll (slot 0: 3 and 4 a frame)
        bool giveUp1;    // slot 1 gives up after the first roll
        bool neverStart; // nobody shows
        std::array<int64_t, 2> winCoin, loseCoin, coinDelta;
    };
    const Case cases[] = {
        {"slot 0 wins on score", 2, false, false, {20, 0}, {0, 15}, {120, 15}},
        {"a draw consoles both", -1, false, false, {0, 0}, {0, 15}, {50, 65}},
        {"giving up earns no consolation", 2, true, false, {20, 0}, {0, 0}, {120, 0}},
        {"a game never started pays no bonus", 2, false, true, {0, 0}, {0, 0}, {50, 50}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        configure = [](GameSettings& s) { s.pins = {PinBonus{20, 0}, PinBonus{0, 15}}; };
        settled.reset();
        if (c.neverStart)
        {
            Make();
            now += 61;
            referee->Tick(now);
        }
        else
        {
            Start();
            // The check on Ended() stops the loop when a player gives up, after which there is no
            // roll to play.
            for (int roll = 0; roll < 12 && !referee->Ended(); ++roll)
            {
                // Slot 1 gets its first turn after slot 0's two rolls, and that is when the player
                // who gives up does so.
                const bool slot1 = referee->Bowler() == 1;
                if (slot1 && c.giveUp1)
                    Msg(1, ZorvoPacket::RQ_GAME_GIVEUP);
                else
                    Roll(slot1 && c.rolls1 >= 0 ? c.rolls1 : (roll % 2 == 0 ? 3 : 4));
            }
        }
        ASSERT_TRUE(referee->Ended());
        ASSERT_TRUE(settled);
        EXPECT_EQ(settled->coinDelta, c.coinDelta) << "the bonus is in the one payout";
        const auto sent = Take();
        const auto result =
            std::find_if(sent.begin(), sent.end(), [](const Sent& s) { return s.cmd == 11500; });
        ASSERT_NE(result, sent.end());
        const auto& records = result->data.Find("result")->AsArray();
        for (size_t i = 0; i < 2; ++i)
        {
            EXPECT_EQ(net::ToInt32(*records[i].Find("winbonuscoin")), c.winCoin[i]) << i;
            EXPECT_EQ(net::ToInt32(*records[i].Find("losebonuscoin")), c.loseCoin[i]) << i;
            // acoin and addcoin are the stake's outcome; the result screen adds the bonus to them.
            EXPECT_EQ(net::ToInt32(*records[i].Find("addcoin")),
                      c.coinDelta[i] - c.winCoin[i] - c.loseCoin[i]);
        }
    }
}

// Checks the records apart from the referee: short, overlong and unconvertible input, the unused
// slot of a move sample, and the tolerance of the comparison.
TEST(SyncRecords, DecodeFollowsTheDecoderRule)
{
    // Builds the values 1 to n, so an element read into the wrong place shows up as a wrong
    // number.
    const auto floats = [](int n)
    {
        MsgValue::Array a;
        for (int i = 0; i < n; ++i)
            a.push_back(MsgValue::Float32(static_cast<float>(i + 1)));
        return MsgValue(a);
    };
    net::SyncRollSync r;
    // Fewer elements leave the rest 0.
    ASSERT_TRUE(r.DecodePacket(
        MsgValue(MsgValue::Map{{"i", MsgValue::UInt(3)}, {"f", MsgValue::UInt(9)}, {"v", floats(4)}})));
    EXPECT_EQ(r.v[3], 4.0f);
    EXPECT_EQ(r.v[12], 0.0f);
    // More elements, or a value that does not convert, end the decoding and keep what was read.
    net::SyncThrowInfo t;
    // A throw holds nine values, so the tenth makes the decoding fail.
    EXPECT_FALSE(t.DecodePacket(MsgValue(MsgValue::Map{{"v", floats(10)}})));
    net::SyncControlInfo c;
    // The three values are fine; the kind of -1 is what does not convert.
    EXPECT_FALSE(c.DecodePacket(MsgValue(MsgValue::Map{{"k", MsgValue::Int(-1)}, {"v", floats(3)}})));
    // A move sample carries the lowest float in its unused slot, on the wire as a 32-bit float.
    const MsgValue move = net::SyncControlInfo::CreateMove(0.2f, 0).EncodePacket();
    EXPECT_EQ(move.Find("v")->AsArray()[1].GetKind(), MsgValue::Kind::Float32);
    ASSERT_TRUE(c.DecodePacket(move));
    EXPECT_EQ(c.GetV2(), -3.4028235e38f);
    EXPECT_FALSE(c.IsSpin());
    // Equal within 0.001 in every component.
    net::SyncRollSync a, b;
    // The limit itself still counts as equal, and the next value lies just beyond it. All other
    // components are the same, so one is enough to make the records differ.
    b.v[7] = 0.001f;
    EXPECT_TRUE(a.IsEqual(b));
    b.v[7] = 0.0011f;
    EXPECT_FALSE(a.IsEqual(b));
}
} // namespace
} // namespace zorvo::server
