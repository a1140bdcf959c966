#include "server/Matchmaker.h"

#include <gtest/gtest.h>

namespace zorvo::server
{
namespace
{
class MatchmakerTest : public ::testing::Test
{
protected:
    double now = 100;
    std::vector<std::string> made;
    Matchmaker::Limits limits = []
    {
        Matchmaker::Limits l;
        l.lobbyClients = 2;
        l.seatSeconds = 10;
        l.reconnectSeconds = 30;
        return l;
    }();
    Matchmaker mm{"proc",
                  [this](const std::string& name, const std::string&)
                  {
                      made.push_back(name);
                      return std::shared_ptr<Room>();
                  },
                  limits, [this] { return now; }};

    SeatGrant Grant(const MatchResult& r)
    {
        EXPECT_TRUE(std::holds_alternative<SeatGrant>(r));
        return std::holds_alternative<SeatGrant>(r) ? std::get<SeatGrant>(r) : SeatGrant{};
    }
    MatchError Refused(const MatchResult& r)
    {
        EXPECT_TRUE(std::holds_alternative<MatchRefusal>(r));
        return std::holds_alternative<MatchRefusal>(r) ? std::get<MatchRefusal>(r).code : MatchError{};
    }
    bool Claims(const SeatGrant& g)
    {
        return std::holds_alternative<SeatClaim>(mm.ClaimSeat(g.room.roomId, g.sessionId));
    }
};

TEST_F(MatchmakerTest, JoinOrCreateFillsARoomThenOpensAnother)
{
    const SeatGrant a = Grant(mm.JoinOrCreate("lobby", 1));
    const SeatGrant b = Grant(mm.JoinOrCreate("lobby", 2));
    const SeatGrant c = Grant(mm.JoinOrCreate("lobby", 3));
    EXPECT_EQ(a.room.roomId, b.room.roomId);
    EXPECT_NE(c.room.roomId, a.room.roomId);
    EXPECT_EQ(b.room.clients, 2u);
    EXPECT_EQ(b.room.maxClients, 2u);
    EXPECT_EQ(a.room.name, "lobby");
    EXPECT_EQ(a.room.processId, "proc");
    EXPECT_NE(a.sessionId, b.sessionId);
    EXPECT_EQ(made, (std::vector<std::string>{"lobby", "lobby"}));
    EXPECT_EQ(Grant(mm.JoinOrCreate("match", 1)).room.name, "match");
    for (const char* name : {"game", "nope", ""})
        EXPECT_EQ(Refused(mm.JoinOrCreate(name, 1)), MatchError::NoSuchRoom) << name;
}

TEST_F(MatchmakerTest, ASeatIsClaimedOnceAndOnlyWithinItsTime)
{
    const SeatGrant a = Grant(mm.JoinOrCreate("lobby", 1));
    const SeatGrant b = Grant(mm.JoinOrCreate("lobby", 2));
    EXPECT_TRUE(Claims(a));
    EXPECT_FALSE(Claims(a)); // already taken
    EXPECT_FALSE(std::holds_alternative<SeatClaim>(mm.ClaimSeat(a.room.roomId, "forged")));
    now += 10;
    EXPECT_FALSE(Claims(b)); // expired
    EXPECT_EQ(mm.Listing(a.room.roomId)->clients, 1u);
}

TEST_F(MatchmakerTest, ADroppedSessionReconnectsByIdTheSameAccountOnly)
{
    const SeatGrant a = Grant(mm.JoinOrCreate("lobby", 1));
    const auto claim = std::get<SeatClaim>(mm.ClaimSeat(a.room.roomId, a.sessionId));
    EXPECT_EQ(claim.accountIdx, 1);
    mm.SeatLeft(a.room.roomId, a.sessionId, claim.generation, false);

    EXPECT_EQ(Refused(mm.JoinById(a.room.roomId, 2, a.sessionId, {})), MatchError::SessionGone);
    const SeatGrant again = Grant(mm.JoinById(a.room.roomId, 1, a.sessionId, {}));
    EXPECT_EQ(again.sessionId, a.sessionId);
    const auto reclaimed = std::get<SeatClaim>(mm.ClaimSeat(a.room.roomId, a.sessionId));
    // The old socket's late close does not free the new one's seat.
    mm.SeatLeft(a.room.roomId, a.sessionId, claim.generation, true);
    EXPECT_EQ(mm.Listing(a.room.roomId)->clients, 1u);
    mm.SeatLeft(a.room.roomId, a.sessionId, reclaimed.generation, true);
    EXPECT_EQ(Refused(mm.JoinById(a.room.roomId, 1, a.sessionId, {})), MatchError::SessionGone);
}

TEST_F(MatchmakerTest, WaitingSeatsAndEmptyRoomsGoAfterTheirTime)
{
    const SeatGrant a = Grant(mm.JoinOrCreate("lobby", 1));
    const auto claim = std::get<SeatClaim>(mm.ClaimSeat(a.room.roomId, a.sessionId));
    mm.SeatLeft(a.room.roomId, a.sessionId, claim.generation, false);
    now += 29;
    mm.Sweep();
    EXPECT_TRUE(mm.Listing(a.room.roomId));
    now += 1;
    mm.Sweep();
    EXPECT_FALSE(mm.Listing(a.room.roomId));
    EXPECT_EQ(Refused(mm.JoinById(a.room.roomId, 1, a.sessionId, {})), MatchError::NoSuchRoom);
}

TEST_F(MatchmakerTest, ServerMadeRoomsAreJoinedByIdWithTheirPassword)
{
    const std::string roomId = mm.CreateRoom("game", "secret");
    now += 9;
    mm.Sweep();
    EXPECT_EQ(Refused(mm.JoinById(roomId, 1, {}, "wrong")), MatchError::WrongPassword);
    EXPECT_EQ(Refused(mm.JoinById(roomId, 1, {}, {})), MatchError::WrongPassword);
    EXPECT_EQ(Grant(mm.JoinById(roomId, 1, {}, "secret")).room.name, "game");
    EXPECT_EQ(Grant(mm.JoinById(roomId, 2, {}, "secret")).room.clients, 2u);
    EXPECT_EQ(Refused(mm.JoinById(roomId, 3, {}, "secret")), MatchError::RoomFull);
    EXPECT_EQ(Refused(mm.JoinById("unknown", 1, {}, "secret")), MatchError::NoSuchRoom);

    // Nobody came: the room goes once its first seat time has passed.
    const std::string unused = mm.CreateRoom("game", "");
    now += 10;
    EXPECT_EQ(Refused(mm.JoinById(unused, 1, {}, {})), MatchError::NoSuchRoom);
}

TEST_F(MatchmakerTest, ARoomMadeForTwoAccountsSeatsEachOnceAndNobodyElse)
{
    const std::string roomId = mm.CreateRoom("game", "secret", {1, 2});
    const SeatGrant first = Grant(mm.JoinById(roomId, 1, {}, "secret"));
    const SeatGrant second = Grant(mm.JoinById(roomId, 1, {}, "secret"));
    EXPECT_EQ(second.room.clients, 1u) << "the second reservation replaced the first";
    EXPECT_FALSE(Claims(first));
    EXPECT_TRUE(Claims(second));
    EXPECT_EQ(Refused(mm.JoinById(roomId, 3, {}, "secret")), MatchError::WrongPassword);
    EXPECT_EQ(Grant(mm.JoinById(roomId, 2, {}, "secret")).room.clients, 2u);
}

TEST_F(MatchmakerTest, AnAccountHoldsOneUnclaimedReservationAtATime)
{
    const SeatGrant first = Grant(mm.JoinOrCreate("lobby", 1));
    const SeatGrant second = Grant(mm.JoinOrCreate("lobby", 1));
    EXPECT_EQ(second.room.clients, 1u) << "the first reservation was dropped";
    const SeatGrant elsewhere = Grant(mm.JoinOrCreate("match", 1));
    EXPECT_FALSE(Claims(first));
    EXPECT_FALSE(Claims(second)) << "replaced by the one in the match room";
    EXPECT_TRUE(Claims(elsewhere));
    // A claimed seat is no reservation: the account may reserve another beside it.
    EXPECT_TRUE(Claims(Grant(mm.JoinOrCreate("lobby", 1))));
    EXPECT_TRUE(Claims(Grant(mm.JoinOrCreate("lobby", 2))));
}
} // namespace
} // namespace zorvo::server
