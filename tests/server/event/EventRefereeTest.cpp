// The event challenges' referee on a hand-driven clock: the strike run's frames and marks, the spare
// run's racks, clock (stopped while the ball rolls), the advert bonus granted once, the end on the
// clock, refused pins reports, and a run that never started giving its fee back.

#include "server/event/EventReferee.h"
#include "game/codec/GameMessage.h"
#include "game/codec/MsgConvert.h"
#include "game/codec/SyncRecords.h"
#include "game/codec/ZorvoPacket.h"

#include <gtest/gtest.h>

#include <bit>

namespace zorvo::server
{
namespace
{
using net::MsgValue;
using ZorvoSocket::ZorvoPacket;

// A short run with round numbers, so the expectations below can be worked out by hand: three
// frames end a strike run, and 20 run seconds minus 4 spent aiming leave 16. Changing a value here
// shifts those expectations.
EventRule Rule(EventKind kind)
{
    EventRule r;
    r.kind = kind;
    r.alleyId = kind == EventKind::Spare ? 10302 : 10201;
    r.frames = 3;
    r.runSeconds = 20;
    r.turnSeconds = 10;
    r.adBonusSeconds = 15;
    // The first number of a tier is the successes it needs, the second its coins: 1 success
    // reaches no tier, 3 still give 300, and 4 or more give 600.
    r.tiers = {{2, 300, 0, 1}, {4, 600, 5, 2}};
    return r;
}

// One referee with one player and a clock the test moves by hand. Send and Wait pass input in and
// then drain what the referee queued into `sent`, which the counting helpers read.
class SoloRun
{
public:
    explicit SoloRun(EventKind kind, int64_t fee = 0)
    {
        EventSettings s;
        s.rule = Rule(kind);
        s.roomId = "r1";
        s.account = 7;
        s.feePaid = fee;
        s.seed = 3;
        // The outcome callback holds `this`, so the run has to stay where it was built for as long
        // as the referee lives.
        referee = std::make_unique<EventReferee>(
            s,
            [this](const EventOutcome& o)
            {
                // Kept for each call, so a test can check both what the run ended with and that it
                // ended once.
                outcomes.push_back(o);
                return EventPayout{100, 100 + o.refund, 0, -1};
            },
            now);
        // The player is present before a test begins. Nothing is drained here, so messages queued
        // by joining reach `sent` with the first Send or Wait.
        referee->Joined(now);
    }
    // Takes no time: the message carries the current `now`, and only Wait moves the clock.
    void Send(ZorvoPacket cmd, MsgValue data = MsgValue::EmptyMap())
    {
        referee->Message(static_cast<uint16_t>(cmd), &data, now);
        Drain();
    }
    void Wait(double seconds)
    {
        // The whole wait is one jump followed by a single Tick, so Wait(17) shows the referee one
        // step of 17 seconds.
        now += seconds;
        referee->Tick(now);
        Drain();
    }
    // Readiness comes before the shot, and no time passes between them. Afterwards the referee is
    // in its Roll phase, waiting for a pins report.
    void Throw()
    {
        Send(ZorvoPacket::NT_GAME_ACTION_READY);
        Send(ZorvoPacket::NT_GAME_ACTION_SHOOT,
             MsgValue(MsgValue::Map{
                 {"sync",
                  net::SyncThrowInfo{{0.05f, 0.108f, 0.5f, -0.2f, 0, 8.5f, -30, 0, 4}}.EncodePacket()}}));
    }
    // Knocks `down` of the standing pins, lowest first, and ends the turn.
    void Pins(int down, bool endTurn = true)
    {
        // Pin p is bit p, from 1 to 10, and bit 0 is unused. With all ten standing (0x7FE),
        // Pins(7) clears bits 1 to 7 and reports 7 down with 0x700 remaining.
        uint16_t remained = referee->Standing();
        // The report carries the pins really taken, not the number asked for: Pins(10) on a rack
        // of three reports 3 down and none remaining, which makes it a spare.
        int taken = 0;
        for (int p = 1; p <= 10 && taken < down; ++p)
            if (remained & (1u << p))
            {
                remained = static_cast<uint16_t>(remained & ~(1u << p));
                ++taken;
            }
        Send(ZorvoPacket::NT_GAME_ACTION_PINS,
             MsgValue(MsgValue::Map{{"pins", net::IntValue(taken)},
                                    {"frame", net::IntValue(referee->Frame())},
                                    {"remained", net::UShortValue(remained)}}));
        if (endTurn)
            Send(ZorvoPacket::NT_GAME_END_TURN);
    }
    int Count(ZorvoPacket cmd) const
    {
        // Counts over the whole run, since `sent` is not cleared between steps. A message without
        // a readable command counts as command 0.
        int n = 0;
        for (const MsgValue& m : sent)
            n += net::ReadCommand(m).value_or(0) == static_cast<uint16_t>(cmd);
        return n;
    }
    std::vector<std::string> Marks() const
    {
        std::vector<std::string> marks;
        for (const MsgValue& m : sent)
            if (net::ReadCommand(m).value_or(0) == static_cast<uint16_t>(ZorvoPacket::NT_GAME_UPDATE_MARK))
                marks.push_back(net::MessageData(m)->Find("mark")->AsString());
        return marks;
    }
    // The last time update: seconds left, bonus seconds, active, paused.
    std::tuple<float, float, bool, bool> LastTime() const
    {
        // Searches from the newest message back. Times travel in milliseconds and are turned into
        // seconds here.
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (net::ReadCommand(*it).value_or(0) == static_cast<uint16_t>(ZorvoPacket::NT_GAME_UPDATE_TIME))
            {
                const MsgValue& d = *net::MessageData(*it);
                return {static_cast<float>(net::ToFloat(*d.Find("time")) / 1000.0f),
                        static_cast<float>(net::ToFloat(*d.Find("bonus")) / 1000.0f),
                        d.Find("active")->AsBool(), d.Find("paused")->AsBool()};
            }
        // No time update has been sent yet; the negative seconds tell this apart from a clock that
        // reached 0.
        return {-1, -1, false, false};
    }

    // The bonus seconds of every time update that granted some.
    std::vector<float> Bonuses() const
    {
        // Looks through all updates, because the one granting the bonus can be followed by the
        // next attempt's update within the same Send, and LastTime would then miss it.
        std::vector<float> out;
        for (const MsgValue& m : sent)
            if (net::ReadCommand(m).value_or(0) == static_cast<uint16_t>(ZorvoPacket::NT_GAME_UPDATE_TIME))
                if (const float b = net::ToFloat(*net::MessageData(m)->Find("bonus")) / 1000.0f; b > 0)
                    out.push_back(b);
        return out;
    }

    double now = 0;
    std::unique_ptr<EventReferee> referee;
    std::vector<MsgValue> sent;
    std::vector<EventOutcome> outcomes;

private:
    // Calls made directly on the referee, such as Left, skip this step; their messages are
    // collected by the next Send or Wait.
    void Drain()
    {
        for (MsgValue& m : referee->TakeOutgoing())
            sent.push_back(std::move(m));
    }
};

TEST(EventReferee, StrikeRunIsOneFullRackPerFrameAndCountsStrikes)
{
    SoloRun run(EventKind::Strike);
    run.Send(ZorvoPacket::NT_GAME_READY);
    EXPECT_EQ(run.Count(ZorvoPacket::NT_GAME_START), 1);
    for (const int down : {10, 7, 10})
    {
        // The second pass leaves three pins standing, yet the third starts with a full rack: a
        // frame has one ball and no second try.
        EXPECT_EQ(run.referee->Standing(), EventReferee::kFullRack);
        run.Throw();
        run.Pins(down);
    }
    EXPECT_EQ(run.Marks(), (std::vector<std::string>{"X", "7", "X"}));
    ASSERT_TRUE(run.referee->Ended());
    // Asserted rather than expected, because the lines below index the first outcome.
    ASSERT_EQ(run.outcomes.size(), 1u);
    EXPECT_TRUE(run.outcomes[0].started);
    EXPECT_EQ(run.outcomes[0].successes, 2);
    EXPECT_EQ(run.outcomes[0].refund, 0);
    EXPECT_EQ(run.Count(ZorvoPacket::NT_GAME_RESULT), 1);
    EXPECT_EQ(run.Count(ZorvoPacket::NT_GAME_UPDATE_TIME), 0); // no clock in the strike run
}

TEST(EventReferee, ImpossiblePinsReportsAreRefused)
{
    SoloRun run(EventKind::Strike);
    run.Send(ZorvoPacket::NT_GAME_READY);
    run.Throw();
    struct Case
    {
        int pins, frame;
        uint16_t remained;
    };
    // Too many down, another frame, a count that does not match the pins left standing.
    for (const Case& c : {Case{11, 1, 0}, Case{10, 2, 0}, Case{4, 1, 0x7F0}, Case{2, 1, 0x7F0}})
        run.Send(ZorvoPacket::NT_GAME_ACTION_PINS,
                 MsgValue(MsgValue::Map{{"pins", net::IntValue(c.pins)},
                                        {"frame", net::IntValue(c.frame)},
                                        {"remained", net::UShortValue(c.remained)}}));
    EXPECT_EQ(run.Count(ZorvoPacket::NT_GAME_UPDATE_MARK), 0);
    // A refused report does not use up the throw; the referee still waits for a valid one.
    EXPECT_EQ(run.referee->GetPhase(), EventReferee::Phase::Roll);
    run.Send(ZorvoPacket::NT_GAME_ACTION_PINS, MsgValue::EmptyMap()); // unreadable
    EXPECT_EQ(run.Count(ZorvoPacket::NT_GAME_UPDATE_MARK), 0);
}

TEST(EventReferee, SpareRacksLeaveTwoToFourPins)
{
    // A fixed seed makes a failure repeatable.
    std::mt19937 random(11);
    for (int i = 0; i < 200; ++i)
    {
        const uint16_t rack = EventReferee::SpareRack(random);
        // No bit may lie outside the ten pins.
        EXPECT_EQ(rack & ~EventReferee::kFullRack, 0);
        const int standing = std::popcount(static_cast<unsigned>(rack));
        EXPECT_GE(standing, 2);
        EXPECT_LE(standing, 4);
    }
}

TEST(EventReferee, SpareClockRunsWhileAimingAndTheAdvertAddsTimeOnce)
{
    SoloRun run(EventKind::Spare);
    run.Send(ZorvoPacket::NT_GAME_READY);
    run.Send(ZorvoPacket::NT_GAME_ACTION_READY);
    run.Wait(4);
    // 20 seconds minus the 4 spent aiming.
    EXPECT_NEAR(run.referee->ClockLeft(run.now), 16, 1e-6);
    run.Send(
        ZorvoPacket::NT_GAME_ACTION_SHOOT,
        MsgValue(MsgValue::Map{
            {"sync", net::SyncThrowInfo{{0.05f, 0.108f, 0.5f, -0.2f, 0, 8.5f, -30, 0, 4}}.EncodePacket()}}));
    EXPECT_TRUE(std::get<3>(run.LastTime())); // paused while the ball rolls
    run.Wait(5);
    EXPECT_NEAR(run.referee->ClockLeft(run.now), 16, 1e-6);
    run.Pins(10); // all standing pins: a spare
    EXPECT_EQ(run.Marks().back(), "/");

    run.Send(ZorvoPacket::NT_GAME_ACTION_READY);
    // 17 seconds exceed the 16 left. The run is then held open for the advert answer instead of
    // ending.
    run.Wait(17); // the clock runs out while aiming
    EXPECT_EQ(run.Count(ZorvoPacket::NT_GAME_ACTION_TIMEOUT), 1);
    EXPECT_EQ(run.Count(ZorvoPacket::NT_GAME_WAIT_AD_BONUS), 1);
    EXPECT_FALSE(std::get<2>(run.LastTime()));
    EXPECT_FALSE(run.referee->Ended());

    // Accepting gives 15 seconds to a clock that stood at zero, so the next attempt starts with
    // exactly 15.
    run.Send(ZorvoPacket::RQ_GAME_VIEW_AD_BONUS, MsgValue(MsgValue::Map{{"view", MsgValue(true)}}));
    EXPECT_EQ(run.Bonuses(), std::vector<float>{15.0f});
    const auto [left, bonus, active, paused] = run.LastTime(); // the next attempt's
    EXPECT_FLOAT_EQ(left, 15.0f);
    EXPECT_TRUE(active);
    run.Throw();
    // A rack holds at least two pins, so knocking one down can't clear it.
    run.Pins(1); // one pin of the rack: no spare
    run.Send(ZorvoPacket::NT_GAME_ACTION_READY);
    // Throw and Pins took no time, so all 15 seconds were left and 16 use them up.
    run.Wait(16); // out again: no second advert
    EXPECT_EQ(run.Count(ZorvoPacket::NT_GAME_WAIT_AD_BONUS), 1);
    EXPECT_EQ(run.Bonuses().size(), 1u);
    ASSERT_TRUE(run.referee->Ended());
    // Only the first rack was cleared: the second attempt ran out of time and the third left pins
    // standing.
    EXPECT_EQ(run.outcomes[0].successes, 1);
}

// Both ways out keep the one spare already made. The loop value is printed on failure to tell
// which way broke.
TEST(EventReferee, DecliningTheAdvertOrGivingUpEndsTheRunAsItStands)
{
    for (const bool giveUp : {false, true})
    {
        SoloRun run(EventKind::Spare);
        run.Send(ZorvoPacket::NT_GAME_READY);
        run.Throw();
        run.Pins(10);
        if (giveUp)
            run.Send(ZorvoPacket::RQ_GAME_GIVEUP);
        else
        {
            run.Send(ZorvoPacket::NT_GAME_ACTION_READY);
            run.Wait(21);
            run.Send(ZorvoPacket::RQ_GAME_VIEW_AD_BONUS, MsgValue(MsgValue::Map{{"view", MsgValue(false)}}));
        }
        ASSERT_TRUE(run.referee->Ended()) << giveUp;
        EXPECT_EQ(run.outcomes[0].successes, 1) << giveUp;
        EXPECT_EQ(run.outcomes[0].refund, 0) << giveUp;
    }
}

TEST(EventReferee, ARunThatNeverStartsGivesItsFeeBack)
{
    SoloRun run(EventKind::Strike, 300);
    // NT_GAME_READY is never sent, so after this wait the referee ends the run as not started and
    // the outcome carries the whole fee of 300.
    run.Wait(61);
    ASSERT_TRUE(run.referee->Ended());
    EXPECT_FALSE(run.outcomes[0].started);
    EXPECT_EQ(run.outcomes[0].refund, 300);
}

TEST(EventReferee, APlayerWhoStaysAwayEndsTheRunAndTheClockWaitsMeanwhile)
{
    SoloRun run(EventKind::Spare);
    run.Send(ZorvoPacket::NT_GAME_READY);
    run.Send(ZorvoPacket::NT_GAME_ACTION_READY);
    run.Wait(2);
    run.referee->Left(false, run.now);
    run.Wait(10);
    // 2 of the 20 seconds went by before the player left; the 10 seconds of absence are not
    // charged to the clock.
    EXPECT_NEAR(run.referee->ClockLeft(run.now), 18, 1e-6);
    EXPECT_FALSE(run.referee->Ended());
    // This brings the absence to 30 seconds, which ends the run although the clock still had time
    // on it.
    run.Wait(20);
    EXPECT_TRUE(run.referee->Ended());
}

// A count between two tiers gets the lower one, and a count beyond the last tier keeps the last.
TEST(EventRule, TierReached)
{
    const EventRule rule = Rule(EventKind::Spare);
    EXPECT_FALSE(rule.TierReached(1));
    EXPECT_EQ(rule.TierReached(2)->coin, 300);
    EXPECT_EQ(rule.TierReached(3)->coin, 300);
    EXPECT_EQ(rule.TierReached(40)->coin, 600);
}
} // namespace
} // namespace zorvo::server
