// The server-run games on a headless lane, with a scripted server in the network's place: the
// state events the display follows, the flag waits and their rival notice, the turn clocks, the
// spare challenge's fallback rack and time-out, and games the server ends early.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShareObject.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/match/ZorvoPlayerAI.h"
#include "game/match/ZorvoPlayerNet.h"
#include "game/match/ZorvoRollRecord.h"
#include "game/match/items/ItemBoxMgr.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/game/match/ScriptedServer.h"
#include "tests/game/match/StateTrace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvo::test
{
namespace
{
using S = ZorvoLaneMaster::State;
using Flag = ZorvoPvpFlag;
using Mode = ZorvoLaneMode;

std::string Join(const std::vector<std::string>& v, size_t from = 0)
{
    return StateTrace::Join(v, from);
}

// The lane's messages without the pin counts the physics decides: "pins <frame>", "result <whose>".
std::string Outline(const std::vector<std::string>& sent)
{
    // With a message such as "pins 2 7" the search from position 5 finds the space after the
    // frame, which leaves "pins 2". A result keeps its last word. Other messages pass unchanged,
    // so the outline still shows their full text and order.
    std::string s;
    for (const std::string& m : sent)
    {
        std::string shown = m;
        if (m.rfind("pins ", 0) == 0)
            shown = m.substr(0, m.find(' ', 5));
        else if (m.rfind("result ", 0) == 0)
            shown = "result " + m.substr(m.rfind(' ') + 1);
        s += (s.empty() ? "" : ", ") + shown;
    }
    return s;
}

// Plays whole games against a ScriptedServer while a StateTrace notes the states entered (+) and
// left (-), the messages sent and the timer events. Tests of a single clock or wait skip Begin and
// make just the trace.
class NetGame : public MatchTest
{
protected:
    void Begin(Mode mode, int frames)
    {
        // Three separate random sources take part in a game. All are seeded, so a run plays the
        // same way each time.
        ZorvoRollRecord::Seed(3);
        ZorvoPlayerAI::Random().seed(3);
        ZorvoLaneMaster::SpareRandom().seed(3);
        // The trace and the server must exist before PlayMode, or the first state changes and
        // messages would be missed.
        trace = StateTrace::Make();
        server = ScriptedServer::Make(lane);
        server->frames = frames;
        server->twoPlayers = mode == Mode::PVP;
        lane->SetTotalFrame(frames);
        lane->PlayMode(mode);
        // The lane gets two frames to reach its wait for the alley before the bus says that the
        // alley is in.
        Step(2);
        WyEventListener::Broadcast("EVENT_LOAD_CLUB_DONE");
    }
    // Runs until the lane holds in END_GAME (the result screen is up) or the limit.
    bool RunToResult(int limit = 40000)
    {
        // 40000 frames are about 11 minutes of game time, so the limit matters only when a game
        // has stopped moving on.
        for (int i = 0; i < limit; ++i)
        {
            Step(1);
            // The state alone is not enough, since END_GAME is entered before the result screen is
            // asked for. The "ui " message marks that second point.
            if (lane->GetState() == S::END_GAME && Join(trace->sent).find("ui ") != std::string::npos)
                return true;
        }
        return false;
    }
    StateTrace* trace = nullptr;
    ScriptedServer* server = nullptr;
};

// One ball of a networked turn as the display sees it, from its preparation to the roll's end.
const std::string kRoll = "+PREFARE_ROLL -PREFARE_ROLL +CONTROL_READY -CONTROL_READY +CONTROL_MOVE "
                          "-CONTROL_MOVE +CONTROL_SPIN -CONTROL_SPIN +ROLL -ROLL +HIT -HIT +RESULT +REPLAY "
                          "-RESULT +ROLL_FINISH -REPLAY +END_ROLL -ROLL_FINISH";

TEST_F(NetGame, APvpGameFollowsTheServerTurnByTurn)
{
    // Two bowlers with one ball each in frame 1 and two each in frame 2 make 2 + 4 = 6 rolls, so
    // kRoll appears six times below. Three of them are local, which gives three "pins" messages
    // against six "result" messages.
    Begin(Mode::PVP, 2);
    // Frame 1: one ball each (strikes); frame 2: two balls each.
    server->ballsPerTurn = [](int frame, int) { return frame == 1 ? 1 : 2; };
    ASSERT_TRUE(RunToResult()) << EnumName(lane->GetState()) << " " << Join(trace->events);
    const std::string nextTurn = " +END_TURN -END_ROLL -END_TURN ";
    const std::string nextFrame = " +END_TURN -END_ROLL +END_FRAME -END_TURN +PREFARE_FRAME -PREFARE_FRAME ";
    const std::string gameEnd = " +END_TURN -END_ROLL +END_FRAME -END_TURN +END_GAME";
    EXPECT_EQ(Join(trace->events), "-NONE +PREFARE_FRAME -PREFARE_FRAME " + kRoll + nextTurn + kRoll +
                                       nextFrame + kRoll + " " + kRoll + nextTurn + kRoll + " " + kRoll +
                                       gameEnd);
    // The lane reports only its own rolls' pins and tells the server each roll's end; every roll's
    // banner waits for the server's mark.
    EXPECT_EQ(Outline(trace->sent), "play init, ready, frame pvp 1, action ready, pins 1, result local, "
                                    "end turn, action ready, result rival, end turn, frame pvp 2, action "
                                    "ready, pins 2, result local, end turn, action ready, pins 2, result "
                                    "local, end turn, action ready, result rival, end turn, action ready, "
                                    "result rival, end turn, ui 5");
    EXPECT_EQ(trace->waitRivalShown, 0) << "every answer came within the notice delay";
}

TEST_F(NetGame, TheRivalsBallLeavesNoSoonerThanOneAndAHalfSecondsAfterItsThrowArrived)
{
    // A rival with no arrow to turn: only the minimum holds its ball.
    ZorvoLaneMaster::Static = nullptr;
    auto* remote = SceneObject::Create("Rival")->AddComponent<ZorvoPlayerRemoteNet>();
    Step(1);
    remote->ReceivedThrowSpin(0.7f, 0.1f); // the rival is sweeping
    remote->NextState();
    // The rival sweeps for a while before the throw comes, so a minimum counted from the start of
    // the sweep would end too early and fail the check.
    Step(10);
    ASSERT_EQ(remote->GetState(), ZorvoPlayer::State::CONTROL_SPIN);
    remote->ReceivedThrow(glm::vec3(0.05f, 0.1f, 0.5f), glm::vec3(0.0f, 0.0f, 8.0f), glm::vec3(0.0f));
    const float arrived = Runtime::Current().GetClock().GetTime();
    for (int i = 0; i < 600 && remote->GetState() == ZorvoPlayer::State::CONTROL_SPIN; ++i)
        Step(1);
    EXPECT_EQ(remote->GetState(), ZorvoPlayer::State::WAIT);
    // The ball can leave only on a frame, so the time is allowed to be off by two and a half
    // frames, about 0.04 s.
    EXPECT_NEAR(Runtime::Current().GetClock().GetTime() - arrived, 1.5f, 2.5f / 60.0f);
    // Static is shared by everything that looks for the lane, so the fixture's lane is put back.
    ZorvoLaneMaster::Static = lane;
}

TEST_F(NetGame, TheLocalBallRollsOnTheServersEchoNoSoonerThanATenthOfASecondAfterTheThrowWasSent)
{
    // No lane to time the turn out: only the echo and the minimum hold the ball. The run-up starts
    // once the echoed numbers are taken as the ball's.
    ZorvoLaneMaster::Static = nullptr;
    net::SyncThrowInfo echo;
    // The first three of the nine numbers are the ball's position. The loop below waits for them
    // in rollPositionFinal to see that the echo has been taken.
    echo.v = {0.05f, 0.1f, 0.5f, 0.0f, 0.0f, 8.0f, 0.0f, 0.0f, 0.0f};
    const glm::vec3 echoed(0.05f, 0.1f, 0.5f);
    const struct
    {
        const char* what;
        // The ball is released at the later of the echo and 0.1 s: an echo at 0 s gives 0.1, and
        // one at 0.3 s gives 0.3.
        float echoAfter, rollsAfter; // s after sending
    } cases[] = {
        {"an echo in the sending frame waits for the minimum", 0.0f, 0.1f},
        {"a later echo is taken at once", 0.3f, 0.3f},
    };
    const auto now = [] { return Runtime::Current().GetClock().GetTime(); };
    for (const auto& c : cases)
    {
        auto* local = SceneObject::Create("Bowler")->AddComponent<ZorvoPlayerLocalNet>();
        Step(1);
        float sentAt = -1.0f;
        // The send hook only notes the time, so no server takes part and the test decides when the
        // echo comes.
        local->sendThrow = [&](const glm::vec3&, const glm::vec3&, const glm::vec3&) { sentAt = now(); };
        local->StartRoutine(local->RoutineRoll(), "RoutineRoll");
        // No frame has run since the routine was started, so this also checks that the throw is
        // sent before the routine's first wait.
        ASSERT_GE(sentAt, 0.0f) << c.what;
        float rolledAt = -1.0f;
        for (int i = 0; i < 120 && rolledAt < 0.0f; ++i)
        {
            // The echo is given before the step, so with a delay of 0 it arrives in the sending
            // frame itself. The small margin covers float times that fall just short of the delay,
            // and throwReceived keeps the echo from being given again.
            if (!local->throwReceived && now() - sentAt >= c.echoAfter - 1e-4f)
                local->ReceiveThrow(echo);
            Step(1);
            if (local->rollPositionFinal == echoed)
                rolledAt = now();
        }
        EXPECT_NEAR(rolledAt - sentAt, c.rollsAfter, 1.5f / 60.0f) << c.what;
        // The bowler is removed and a frame is run, so the next case starts with a new one that
        // has received nothing.
        SceneObject::Destroy(&local->GetSceneObject());
        Step(1);
    }
    ZorvoLaneMaster::Static = lane;
}

TEST_F(NetGame, AStrikeChallengeBowlsOneBallAFrameAndEndsOnItsResultScreen)
{
    Begin(Mode::STRIKE, 2);
    // One ball in each of two frames gives two rolls. Begin sets twoPlayers for PVP alone, so no
    // rival result appears among the messages.
    server->ballsPerTurn = [](int, int) { return 1; };
    ASSERT_TRUE(RunToResult()) << EnumName(lane->GetState()) << " " << Join(trace->events);
    const std::string nextFrame = " +END_TURN -END_ROLL +END_FRAME -END_TURN +PREFARE_FRAME -PREFARE_FRAME ";
    EXPECT_EQ(Join(trace->events), "-NONE +PREFARE_FRAME -PREFARE_FRAME " + kRoll + nextFrame + kRoll +
                                       " +END_TURN -END_ROLL +END_FRAME -END_TURN +END_GAME");
    EXPECT_EQ(Outline(trace->sent), "play init, ready, frame strike 1, action ready, pins 1, result local, "
                                    "end turn, frame strike 2, action ready, pins 2, result local, end turn, "
                                    "ui 7");
    EXPECT_EQ(trace->timer.back(), "end over") << "the strike result hides the hurry-up notice";
}

// The server's start makes item boxes for a 1-vs-1 game only, under the lane (they go with the
// alley), and clears the flags an earlier game left.
TEST_F(NetGame, TheServersStartMakesItemBoxesForAOneVersusOneGameOnly)
{
    for (const Mode mode : {Mode::PVP, Mode::STRIKE, Mode::SPARE})
    {
        // Both flags are raised before each start, so finding them down shows that this start
        // cleared them, whatever the mode.
        ItemBoxMgr::PinBoxGet = ItemBoxMgr::PinBonusExist = true;
        lane->SetGameMode(mode);
        lane->EVENT_NET_GAME_START(0);
        ItemBoxMgr* boxes = lane->m_scriptItemBoxMgr.Get();
        EXPECT_FALSE(ItemBoxMgr::PinBoxGet || ItemBoxMgr::PinBonusExist) << EnumName(mode);
        if (mode != Mode::PVP)
        {
            EXPECT_EQ(boxes, nullptr) << EnumName(mode);
            continue;
        }
        ASSERT_NE(boxes, nullptr);
        EXPECT_EQ(WyShareObject::Get<ItemBoxMgr>(ItemBoxMgr::kRegistryKey), boxes);
        EXPECT_EQ(boxes->GetSceneObject().GetParent(), lane->laneRoot.Get());
        EXPECT_EQ(boxes->m_listItemBox.size(), 1u) << "initialised";
        // The boxes are destroyed and the lane's reference is dropped, so the null check in the
        // next mode does not see this game's boxes.
        SceneObject::Destroy(&boxes->GetSceneObject());
        lane->m_scriptItemBoxMgr = nullptr;
    }
}

// The server's box for a turn drops once the lane has prepared that turn and is hidden at the
// turn's end. The rival bowls first, so its ball cannot take the box on this client.
TEST_F(NetGame, APvpTurnDropsTheServersBoxOnceItIsPreparedAndHidesItAtTheTurnsEnd)
{
    Begin(Mode::PVP, 1);
    // In slot 1 the local bowler comes second, so the first pair of readings below belongs to the
    // rival's turn.
    server->localSlot = 1;
    server->ballsPerTurn = [](int, int) { return 1; };
    ItemBoxMgr* boxes = lane->MakeItemBoxes();
    WyEventListener::Broadcast("EVENT_NET_GAME_RECEIVE_SPAWN_ITEMS_INDEX", {0u, 547u, std::string("SC")});
    // The box count at each state the lane enters.
    std::string seen;
    S last = lane->GetState();
    for (int i = 0; i < 40000 && last != S::END_GAME; ++i)
    {
        Step(1);
        // The count is read once, on the frame where a new state is first seen. On that frame of
        // END_TURN the box is still there, and by the next CONTROL_READY it is gone, hence 1, 1,
        // 0, 0.
        if (lane->GetState() != last)
        {
            last = lane->GetState();
            if (last == S::CONTROL_READY || last == S::END_TURN)
                seen += std::string(seen.empty() ? "" : " ") + std::string(EnumName(last)) +
                        std::to_string(boxes->GetActivatePinBoxCount());
        }
    }
    EXPECT_EQ(seen, "CONTROL_READY1 END_TURN1 CONTROL_READY0 END_TURN0");
}

TEST_F(NetGame, ASpareChallengeStandsTheServersRackForEachAttempt)
{
    Begin(Mode::SPARE, 2);
    server->ballsPerTurn = [](int, int) { return 1; };
    server->spareRack = {2, 6, 10};
    ASSERT_TRUE(RunToResult()) << EnumName(lane->GetState()) << " " << Join(trace->events);
    // An attempt is a frame; the banner shows in the first only.
    const std::string nextFrame = " +END_TURN -END_ROLL +END_FRAME -END_TURN +PREFARE_FRAME -PREFARE_FRAME ";
    EXPECT_EQ(Join(trace->events), "-NONE +PREFARE_FRAME -PREFARE_FRAME " + kRoll + nextFrame + kRoll +
                                       " +END_TURN -END_ROLL +END_FRAME -END_TURN +END_GAME");
    // The trace goes through PREFARE_FRAME twice, but "frame spare 1" is sent once, so the second
    // attempt begins straight with "action ready".
    EXPECT_EQ(Outline(trace->sent), "play init, ready, frame spare 1, action ready, pins 1, result local, "
                                    "end turn, action ready, pins 2, result local, end turn, ui 9");
    EXPECT_EQ(Join(trace->timer, 0).substr(0, 5), "spare") << "the spare clock, not the turn clock";
}

// The flag waits, alone: how long the flag stays set against when the rival notice shows.
TEST_F(NetGame, AFlagWaitShowsTheRivalNoticeOnlyPastItsDelayAndNeverInTheSpareChallenge)
{
    struct Case
    {
        Mode mode;
        // Three seconds stay under the 3.5 s delay and five go past it. With zero the flag is
        // already clear when the wait starts.
        float seconds; // the flag stays set this long
        bool shown;
    } cases[] = {{Mode::PVP, 0.0f, false},
                 {Mode::PVP, 3.0f, false},
                 {Mode::PVP, 5.0f, true},
                 {Mode::STRIKE, 5.0f, true},
                 {Mode::SPARE, 5.0f, false}};
    for (const Case& c : cases)
    {
        trace = StateTrace::Make();
        lane->SetGameMode(c.mode);
        lane->SetPVPFlag(Flag::WAIT_TURN_PACKET, c.seconds > 0.0f);
        const RoutineHandle wait =
            lane->StartRoutine(lane->RoutineWaitChangeFlag(Flag::WAIT_TURN_PACKET, 3.5f), "wait");
        const int ticks = static_cast<int>(c.seconds * 60.0f);
        Step(ticks);
        // The count is taken before the flag is cleared. Comparing it afterwards shows that the
        // two closing frames added no notice.
        const int shownWhileSet = trace->waitRivalShown;
        lane->SetPVPFlag(Flag::WAIT_TURN_PACKET, false);
        Step(2);
        const std::string what = std::string(EnumName(c.mode)) + " " + std::to_string(c.seconds) + " s";
        EXPECT_FALSE(lane->IsRoutineRunning(wait)) << what;
        EXPECT_EQ(trace->waitRivalHidden, 1) << what << ": hidden once at the end";
        EXPECT_EQ(trace->waitRivalShown, shownWhileSet) << what << ": nothing shown after the flag cleared";
        // The notice is raised again on each tick and not once: five seconds give (5 - 3.5) * 60 =
        // 90 of them, with two ticks allowed either way.
        if (c.shown) // on every tick past 3.5 s of real time
            EXPECT_NEAR(shownWhileSet, (c.seconds - 3.5f) * 60.0f, 2.0f) << what;
        else
            EXPECT_EQ(shownWhileSet, 0) << what;
        // The trace is destroyed, so that the next case counts from zero with a new one.
        SceneObject::Destroy(&trace->GetSceneObject());
    }
}

TEST_F(NetGame, TheForcedEndStopsAWaitingStatesFlagWait)
{
    Begin(Mode::PVP, 2);
    // With the turns unanswered, the lane stays in PREFARE_FRAME waiting for the server's turn
    // message.
    server->answerTurns = false;
    ASSERT_TRUE(RunUntil(S::PREFARE_FRAME, 600));
    SceneObject::Destroy(&server->GetSceneObject()); // the server falls silent
    lane->SetPVPFlag(Flag::WAIT_TURN_PACKET, true);
    Step(5 * 60);
    ASSERT_GT(trace->waitRivalShown, 0) << "the turn message is late: the notice shows";
    WyEventListener::Broadcast("EVENT_FORCE_GAME_END");
    // The count is taken after the forced end. If the wait were still running, the two seconds
    // that follow would raise it on every tick.
    const int shown = trace->waitRivalShown;
    Step(120);
    EXPECT_EQ(lane->GetState(), S::IDLE);
    EXPECT_EQ(trace->waitRivalShown, shown) << "no notice after the game is gone";
}

TEST_F(NetGame, AGameEndedWhilePreparingGoesToTheEndOfTheRoll)
{
    // Ended before the alley is in: no play set-up at all.
    trace = StateTrace::Make();
    lane->PlayMode(Mode::PVP);
    // EVENT_LOAD_CLUB_DONE is not sent in this test, so the lane is still waiting for the alley
    // when the end flag is set.
    Step(2);
    lane->SetPVPFlag(Flag::NEED_GAME_END, true);
    Step(2);
    // Fifteen characters are exactly the length of "-NONE +END_ROLL", so the comparison covers the
    // first two changes and leaves the rest open.
    EXPECT_EQ(Join(trace->events).substr(0, 15), "-NONE +END_ROLL") << "straight to the end of the roll";
    EXPECT_EQ(Join(trace->sent).find("play init"), std::string::npos);
}

TEST_F(NetGame, TheNextNetworkedGameForgetsTheLastGamesPinsAndMark)
{
    // These values stand for what an earlier game leaves behind. If they were kept, the end flag
    // would send the new game to the end of the roll while it is still preparing.
    lane->pvpRecentDeadPins = 7;
    lane->pvpRecentResult = ZorvoFrameResult::SPARE;
    lane->SetPVPFlag(Flag::NEED_GAME_END, true);
    lane->PlayMode(Mode::STRIKE);
    Step(2);
    EXPECT_EQ(lane->pvpRecentDeadPins, 0);
    EXPECT_EQ(lane->pvpRecentResult, ZorvoFrameResult::NONE);
    EXPECT_FALSE(lane->GetPVPFlag(Flag::NEED_GAME_END)) << "all flags cleared";
}

TEST_F(NetGame, ThePvpClockForcesTimeOverAtTheFirstTickPastTheLimitAndItsGrace)
{
    trace = StateTrace::Make();
    lane->SetGameMode(Mode::PVP);
    // The override takes the place of the stage's turn time. With 10 s and a grace of 3 s, the
    // turn is over on the first tick past 13 s.
    lane->turnTimeOverride = 10.0f;
    lane->RestartTimeCheckPVP(0.0f); // 0: the stage's turn time
    int ticks = 0;
    while (lane->GetState() != S::TIME_OVER && ticks < 2000)
    {
        Step(1);
        ++ticks;
    }
    ASSERT_EQ(lane->GetState(), S::TIME_OVER);
    ASSERT_GE(trace->updatesPvp.size(), 2u);
    // The updates carry the time left, which goes on below zero during the grace. The limit is
    // therefore -3, and the last two updates must lie on either side of it.
    const float last = trace->updatesPvp.back(), before = trace->updatesPvp[trace->updatesPvp.size() - 2];
    EXPECT_LT(last, -3.0f) << "past 13 s";
    EXPECT_GE(before, -3.0f) << "the tick before was not";
    EXPECT_EQ(trace->timer, std::vector<std::string>{"pvp local"}) << "no end event of its own";

    // A rejoin restarts it with the server's remaining time.
    trace->updatesPvp.clear();
    // A value above zero is taken as the time left in place of the stage's turn time. One frame
    // later about 3.98 s remain, within the tolerance. The restart also takes back the earlier
    // time-out.
    lane->RestartTimeCheckPVP(4.0f);
    Step(1);
    ASSERT_FALSE(trace->updatesPvp.empty());
    EXPECT_NEAR(trace->updatesPvp.front(), 4.0f, 0.05f);
    EXPECT_FALSE(lane->isTimeout);
}

TEST_F(NetGame, TheSpareClockEndsAtZeroWithTwoUpdatesInOneTickAndLeavesTheStateAlone)
{
    trace = StateTrace::Make();
    lane->SetGameMode(Mode::SPARE);
    float remain = 0.05f;
    // This clock moves when it is read and not with the frames: each read takes a sixtieth off
    // 0.05, so it reaches zero after about three reads.
    lane->spareRemainedTime = [&remain] { return remain -= 1.0f / 60.0f; };
    const S before = lane->GetState();
    lane->RestartTimeCheckSPARE();
    Step(10);
    ASSERT_GE(trace->updatesSpare.size(), 3u);
    const size_t n = trace->updatesSpare.size();
    // The reading at or below zero is sent as it is, and an exact 0 follows in the same tick, so
    // the display ends on zero and not on a negative time.
    EXPECT_LE(trace->updatesSpare[n - 2], 0.0f);
    EXPECT_EQ(trace->updatesSpare[n - 1], 0.0f);
    EXPECT_EQ(trace->updateFrame[n - 1], trace->updateFrame[n - 2]) << "in the same tick";
    // The PVP clock forces TIME_OVER by itself. This one reports the time and leaves the state to
    // others.
    EXPECT_EQ(lane->GetState(), before);
    const size_t after = trace->updatesSpare.size();
    Step(5);
    EXPECT_EQ(trace->updatesSpare.size(), after) << "the clock has ended";
}

TEST_F(NetGame, ASpareRackThatDoesNotComeIsReplacedByAPairAfterFiveSeconds)
{
    lane->StopRoutine(std::string_view("NONE_STATE")); // the routine is driven alone
    // Several seeds are tried, so the range checks do not rest on one lucky draw.
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u})
    {
        lane->m_listPinNo.clear();
        lane->SetGameMode(Mode::SPARE);
        lane->SetNextState(S::PREFARE_FRAME);
        ZorvoLaneMaster::SpareRandom().seed(seed);
        Step(1, 0.25);
        lane->StartRoutine(std::string_view("PREFARE_FRAME_STATE_SPARE")); // counts this tick's 0.25 s
        // The start counts 0.25 s and 19 more ticks make 5.0 s exactly, since quarters add up
        // without rounding. The wait must go past five seconds, so the next tick, at 5.25 s,
        // brings the pair.
        Step(19, 0.25);                                                    // exactly 5 s: not yet
        ASSERT_TRUE(lane->m_listPinNo.empty()) << "at 5.0 s nothing is appended";
        Step(1, 0.25);
        ASSERT_EQ(lane->m_listPinNo.size(), 2u);
        // The first pin is drawn from 1 to 4 and the second from 6 to 9. The ranges do not
        // overlap, so the two can never be the same pin.
        EXPECT_GE(lane->m_listPinNo[0], 1);
        EXPECT_LE(lane->m_listPinNo[0], 4);
        EXPECT_GE(lane->m_listPinNo[1], 6);
        EXPECT_LE(lane->m_listPinNo[1], 9);
        // The rack is set up on a later frame than the draw, so one more step is needed before the
        // pins can be counted.
        Step(1, 0.25);
        EXPECT_EQ(lane->GetPinManager()->CountTotal(), 2) << "exactly those pins stand";
        lane->StopAllRoutines();
    }
}

TEST_F(NetGame, ASpareTimeOutDuringTheRollSkipsTheRollFinishAndWaitsForTheAdvertAnswer)
{
    Begin(Mode::SPARE, 3);
    server->ballsPerTurn = [](int, int) { return 1; };
    // The trace is watched instead of the state, so the loop stops once the roll's start has been
    // noted. The test for an empty list comes first because back() needs an entry.
    for (int i = 0; i < 3000 && (trace->events.empty() || trace->events.back() != "+ROLL"); ++i)
        Step(1);
    ASSERT_EQ(trace->events.back(), "+ROLL");
    server->Timeout();
    EXPECT_EQ(lane->GetState(), S::ROLL) << "a roll in flight is finished first";
    // Marking after the time-out leaves the earlier game out of the comparison. From here the roll
    // goes on through HIT and RESULT, and TIME_OVER then stands where ROLL_FINISH would be.
    const size_t mark = trace->events.size();
    ASSERT_TRUE(RunUntil(S::END_FRAME, 3000));
    EXPECT_EQ(Join(trace->events, mark), "-ROLL +HIT -HIT +RESULT +REPLAY -RESULT +TIME_OVER -REPLAY "
                                         "+END_ROLL -TIME_OVER +END_TURN -END_ROLL +END_FRAME");
    Step(600);
    EXPECT_EQ(lane->GetState(), S::END_FRAME) << "held until the player answers the advert offer";
    // Set by hand in place of the player's answer. Ten seconds without it did not move the lane
    // on, so END_FRAME has no time limit within that span.
    lane->m_bUserDecidedWatchVideoOrNot = true;
    Step(3);
    EXPECT_EQ(lane->GetState(), S::PREFARE_FRAME);
}

TEST_F(NetGame, APvpServerTimeOutWhileAimingWaitsForTheMarkAndPutsPhysicsBack)
{
    Begin(Mode::PVP, 2);
    ASSERT_TRUE(RunUntil(S::CONTROL_READY, 3000));
    // Automatic simulation is turned off before the time-out, so finding it on at the end shows
    // that the time-out path restores it.
    LanePhysics::Current()->SetAutoSimulation(false);
    server->Timeout();
    const size_t mark = trace->events.size();
    Step(2);
    EXPECT_EQ(lane->GetState(), S::TIME_OVER);
    // Five seconds are longer than the notice delay, so the rival notice must have been shown
    // while the lane waited.
    Step(5 * 60);
    EXPECT_EQ(lane->GetState(), S::TIME_OVER) << "the mark of the timed-out roll has not come";
    EXPECT_GT(trace->waitRivalShown, 0);
    server->Mark(0, "");
    ASSERT_TRUE(RunUntil(S::END_ROLL, 200));
    EXPECT_TRUE(lane->isTimeout) << "END_ROLL does not take the server's rack after a time-out";
    EXPECT_TRUE(LanePhysics::Current()->AutoSimulation());
    // The lane goes from aiming through TIME_OVER straight to END_ROLL. No ROLL, HIT or RESULT
    // appears, because no ball was thrown.
    EXPECT_EQ(Join(trace->events, mark), "-CONTROL_READY +TIME_OVER -CONTROL_READY +END_ROLL");
}
} // namespace
} // namespace zorvo::test
