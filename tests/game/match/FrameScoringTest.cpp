// Whole games through the frame manager as the lane drives it: register, write the mark, clear the
// rack or end the turn as told, next frame at the end of a turn.

#include "game/core/WyEventListener.h"
#include "game/match/ZorvoFrameManager.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TenPinSheet.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zorvo
{
namespace
{
using R = ZorvoFrameResult;

// Plays rolls through the frame manager in the lane's order and compares scores, marks and
// refusals with known sheets. Play() stands in for the lane: it registers a roll, writes its mark,
// asks whether to clear the rack or end the turn, and moves to the next frame just before the
// following roll. The manager keeps its state between calls, so a game can be played in one go or
// roll by roll. The listener records the score and mark events of the offline hand-off. Scores are
// running totals, and -1 stands for one that is not known yet.
class ScoreListener : public Component
{
    ZORVO_CLASS(ScoreListener, Component)

public:
    std::vector<std::vector<int>> scores;
    std::vector<std::string> marks;
    void EVENT_GAME_UPDATE_SCORE(int turn, int frame, int score) { scores.push_back({turn, frame, score}); }
    void EVENT_GAME_UPDATE_SCORE_MARK(int slot, int frame, int index, std::string mark, int predicted)
    {
        marks.push_back(std::to_string(slot) + ":" + std::to_string(frame) + ":" + std::to_string(index) +
                        ":" + mark + ":" + std::to_string(predicted));
    }
};
} // namespace
ZORVO_CLASS_INFO(ScoreListener,
                 ZORVO_HANDLER(EVENT_GAME_UPDATE_SCORE) ZORVO_HANDLER(EVENT_GAME_UPDATE_SCORE_MARK))
namespace
{

struct Played
{
    std::vector<int> frameScores;      // scoreCurrent of frames 1..max after the last roll
    // A frame still open when the rolls run out gives a shorter last entry.
    std::vector<std::vector<R>> marks; // per frame, the marks of the rolls made
    // One entry per roll, empty when the roll was accepted.
    std::vector<std::optional<std::string>> refusals;
    int strikeRun = 0;
};

class FrameScoring : public test::RuntimeTest
{
protected:
    // Each call makes a fresh lane object with ten pins and a single turn, 0. Resetting frameOver
    // keeps the end of an earlier game from moving the new one on a frame.
    ZorvoFrameManager* MakeManager(int frames)
    {
        auto* fm = SceneObject::Create("Lane")->AddComponent<ZorvoFrameManager>();
        fm->Initialize(frames, 10, {0});
        frameOver = false;
        return fm;
    }

    // Plays the rolls for turn 0 the way the lane does; the rack is "on the lane" as the sum of the
    // rolls since it was last cleared.
    Played Play(ZorvoFrameManager& fm, const std::vector<int>& rolls, const std::vector<bool>& gutters = {})
    {
        Played out;
        int onLaneDead = 0;
        // The manager asks for fallen pins through this callback, so the count is raised before
        // the roll is registered.
        fm.deadPinCount = [&] { return onLaneDead; };
        std::vector<R> frameMarks;
        for (size_t i = 0; i < rolls.size(); ++i)
        {
            // The move waits until another roll comes, so after the last roll played the manager
            // still stands on the frame just bowled. The last frame has none to move on to.
            if (frameOver && !fm.IsLastFrame())
                fm.NextFrame(); // the end of the frame comes after the roll's hand-off
            frameOver = false;
            onLaneDead += rolls[i];
            out.refusals.push_back(fm.RegisterRollClassic(0, rolls[i]));
            // A gutter list shorter than the rolls means no gutter for the rest, so most tests
            // leave it out.
            fm.WriteRollResult(0, i < gutters.size() && gutters[i]);
            frameMarks.push_back(fm.GetResult(0));
            // A strike in the last frame clears the rack without ending the turn, so the two
            // questions are asked separately and each resets the count.
            if (fm.NeedClearPinClassic(0))
                onLaneDead = 0;
            if (fm.IsTurnEndedClassic(0))
            {
                out.marks.push_back(frameMarks);
                frameMarks.clear();
                onLaneDead = 0;
                frameOver = true;
            }
        }
        if (!frameMarks.empty())
            out.marks.push_back(frameMarks);
        const auto* score = fm.GetScoreFromTurn(0);
        for (int f = 1; f <= fm.GetMaxFrame(); ++f)
        {
            const auto* frame = score->GetFrame(f);
            // -1 covers both a frame that was never begun and one whose bonus rolls are still to
            // come.
            out.frameScores.push_back(frame ? frame->scoreCurrent : -1);
        }
        out.strikeRun = fm.GetStrikeAccumulate(0);
        return out;
    }
    // A member and not a local of Play(), so that a frame ended in one call is still left behind
    // at the start of the next.
    bool frameOver = false;
};

TEST_F(FrameScoring, WholeTenFrameGamesScoreAndMarkByTenPinRules)
{
    struct Case
    {
        const char* name;
        std::vector<int> rolls;
        std::vector<int> frameScores;
        std::vector<R> lastFrameMarks;
    };
    // In the last frame a ten is a strike only on a full rack: strike, nought, ten ends with a
    // spare, because the last two balls share one rack. Fives give 5 + 5 + 5 = 15 for each frame,
    // and the game needs a 21st roll for the final bonus.
    const std::vector<Case> cases = {
        {"perfect game",
         std::vector<int>(12, 10),
         {30, 60, 90, 120, 150, 180, 210, 240, 270, 300},
         {R::STRIKE, R::STRIKE, R::STRIKE}},
        {"all fives",
         std::vector<int>(21, 5),
         {15, 30, 45, 60, 75, 90, 105, 120, 135, 150},
         {R::NONE, R::SPARE, R::NONE}},
        {"open last frame",
         {10, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 4},
         {17, 24, 24, 24, 24, 24, 24, 24, 24, 31},
         {R::NONE, R::NONE}},
        {"last frame spare then three",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 7, 3},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 13},
         {R::NONE, R::SPARE, R::NONE}},
        {"last frame strike, nought, ten",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 10},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 20},
         {R::STRIKE, R::NONE, R::SPARE}},
        {"last frame strike, four, six",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 4, 6},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 20},
         {R::STRIKE, R::NONE, R::SPARE}},
    };
    for (const auto& c : cases)
    {
        auto* fm = MakeManager(10);
        const Played p = Play(*fm, c.rolls);
        EXPECT_EQ(p.frameScores, c.frameScores) << c.name;
        ASSERT_EQ(p.marks.size(), 10u) << c.name;
        EXPECT_EQ(p.marks.back(), c.lastFrameMarks) << c.name;
        for (const auto& r : p.refusals)
            EXPECT_FALSE(r.has_value()) << c.name << ": " << r.value_or("");
    }
}

TEST_F(FrameScoring, SeededGamesMarkAndScoreAsAScoreSheetKeptByHand)
{
    for (uint64_t seed = 1; seed <= 40; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<int> rolls = test::TenPinSheet::RandomGame(seed, 10);
        const auto sheet = test::TenPinSheet::Of(rolls, 10);
        auto* fm = MakeManager(10);
        std::vector<std::string> marks;
        int run = 0;
        for (const int pins : rolls)
        {
            // One roll per call makes the last mark of the last list the mark of this very roll.
            const Played p = Play(*fm, {pins});
            ASSERT_FALSE(p.refusals[0].has_value()) << *p.refusals[0];
            marks.push_back(ZorvoFrameManager::MarkText(p.marks.back().back(), pins));
            // The run is counted from the written marks, independently of the manager's own
            // counter. Anything but an X sets it back to 0.
            run = marks.back() == "X" ? run + 1 : 0;
            EXPECT_EQ(p.strikeRun, run) << "after roll " << marks.size();
        }
        EXPECT_EQ(marks, sheet.marks);
        // Scores run on from frame to frame, so frame 10 holds the total of the game.
        EXPECT_EQ(fm->GetScoreFromTurn(0)->GetFrame(10)->scoreCurrent, sheet.total);
    }
}

TEST_F(FrameScoring, PerfectGameMarksEveryRollAStrikeAndRunsTheStrikeCountToTwelve)
{
    auto* fm = MakeManager(10);
    const Played p = Play(*fm, std::vector<int>(12, 10));
    EXPECT_EQ(p.strikeRun, 12);
    // The loop stops before the last frame, which holds three strikes and not one.
    for (size_t f = 0; f + 1 < p.marks.size(); ++f)
        EXPECT_EQ(p.marks[f], (std::vector<R>{R::STRIKE})) << "frame " << f + 1;
}

TEST_F(FrameScoring, StrikeBonusIsUnknownUntilBothFollowingRollsAreBowled)
{
    auto* fm = MakeManager(10);
    const auto frame1 = [&] { return fm->GetScoreFromTurn(0)->GetFrame(1)->scoreCurrent; };
    Play(*fm, {10});
    // The strike needs two more rolls: after the 3 it is still open, and the 4 settles it at 10 +
    // 3 + 4 = 17. Frame 2 builds on that total, so it is unknown until then too, and becomes 17 +
    // 7 = 24.
    EXPECT_EQ(frame1(), -1);
    EXPECT_EQ(fm->GetReplayCount(0), 1);
    Play(*fm, {3});
    EXPECT_EQ(frame1(), -1);
    EXPECT_EQ(fm->GetScoreFromTurn(0)->GetFrame(2)->scoreCurrent, -1);
    Play(*fm, {4});
    EXPECT_EQ(frame1(), 17);
    EXPECT_EQ(fm->GetScoreFromTurn(0)->GetFrame(2)->scoreCurrent, 24);
    EXPECT_EQ(fm->GetReplayCount(0), 0);
}

TEST_F(FrameScoring, NoughtThenTenIsASpareScoredWithTheNextRoll)
{
    auto* fm = MakeManager(10);
    const Played p = Play(*fm, {0, 10, 6, 0});
    EXPECT_EQ(p.marks[0], (std::vector<R>{R::NONE, R::SPARE}));
    // The spare takes one bonus roll, 10 + 6 = 16, and the open frame after it adds 6 for 22. Ten
    // pins on a second ball are never a strike.
    EXPECT_EQ(p.frameScores[0], 16);
    EXPECT_EQ(p.frameScores[1], 22);
}

TEST_F(FrameScoring, AThirdRollAfterAnOpenLastFrameIsRefusedAndChangesNothing)
{
    // With a single frame, the first frame is also the last, so its rules apply from the first
    // roll.
    auto* fm = MakeManager(1);
    fm->deadPinCount = [] { return 7; };
    ASSERT_FALSE(fm->RegisterRollClassic(0, 3));
    fm->WriteRollResult(0, false);
    EXPECT_FALSE(fm->IsTurnEndedClassic(0));
    ASSERT_FALSE(fm->RegisterRollClassic(0, 4));
    fm->WriteRollResult(0, false);
    EXPECT_TRUE(fm->IsTurnEndedClassic(0));
    const auto refusal = fm->RegisterRollClassic(0, 2);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(*refusal, "Can't register more than 2 rolls in this frame");
    // The gutter flag is set on purpose: had the refused roll written a mark, the result would now
    // be GUTTER and not NONE.
    fm->WriteRollResult(0, true);
    EXPECT_EQ(fm->GetCurrentRollCount(0), 2);
    EXPECT_EQ(fm->GetResult(0), R::NONE) << "the refused roll writes no mark";
    EXPECT_EQ(fm->GetScoreFromTurn(0)->GetFrame(1)->scoreCurrent, 7);
}

TEST_F(FrameScoring, TheCalculatorRefusesImpossibleRollsWithItsTexts)
{
    struct Case
    {
        std::vector<int> before;
        int roll;
        std::string text;
    };
    // The limit is what still stands, so after a 6 only 4 can fall, and a negative count is
    // refused with the same text. In the last case 3 and 4 fill frame 1 and three strikes use up
    // frame 2, so the game is over.
    const std::vector<Case> cases = {
        {{}, 11, "Can't knock down 11 while there are only 10 standing pins"},
        {{6}, 5, "Can't knock down 5 while there are only 4 standing pins"},
        {{}, -1, "Can't knock down -1 while there are only 10 standing pins"},
        {{3, 4, 10, 10, 10}, 1, "You've played enough for today! Consider calling Score()"},
    };
    for (const auto& c : cases)
    {
        ZorvoScoreCalculate calc;
        calc.Initialize(2, 10);
        for (const int k : c.before)
            ASSERT_FALSE(calc.RollClassic(k));
        const auto refusal = calc.RollClassic(c.roll);
        ASSERT_TRUE(refusal.has_value()) << c.text;
        EXPECT_EQ(*refusal, c.text);
    }
}

TEST_F(FrameScoring, LastFrameStrikeClearsTheRackAndKeepsTheTurnThenBowlsAtTheRest)
{
    auto* fm = MakeManager(1);
    // The rack reads as empty of fallen pins throughout, so the answers depend on the registered
    // rolls alone.
    fm->deadPinCount = [] { return 0; };
    ASSERT_FALSE(fm->RegisterRollClassic(0, 10));
    fm->WriteRollResult(0, false);
    EXPECT_TRUE(fm->NeedClearPinClassic(0));
    EXPECT_FALSE(fm->IsTurnEndedClassic(0));
    ASSERT_FALSE(fm->RegisterRollClassic(0, 4));
    fm->WriteRollResult(0, false);
    EXPECT_FALSE(fm->NeedClearPinClassic(0));
    EXPECT_FALSE(fm->IsTurnEndedClassic(0));
    // The 4 falls on the new rack set up after the strike, which leaves 10 - 4 = 6 for the third
    // ball.
    EXPECT_EQ(fm->GetScoreFromTurn(0)->scoreCalculate.listFrame.back().standingPins, 6);
}

TEST_F(FrameScoring, GutterMarksOnlyABallThatWentIntoTheGutter)
{
    auto* fm = MakeManager(10);
    // The first two rolls both knock down nothing, and only the flag tells them apart: the first
    // is marked "-", the second "0".
    const Played p = Play(*fm, {0, 0, 0, 3}, {true, false, false, false});
    EXPECT_EQ(p.marks[0], (std::vector<R>{R::GUTTER, R::NONE}));
    EXPECT_EQ(ZorvoFrameManager::MarkText(R::GUTTER, 0), "-");
    EXPECT_EQ(ZorvoFrameManager::MarkText(R::NONE, 0), "0");
    EXPECT_EQ(ZorvoFrameManager::MarkText(R::NONE, 7), "7");
    EXPECT_EQ(ZorvoFrameManager::MarkText(R::STRIKE, 10), "X");
    EXPECT_EQ(ZorvoFrameManager::MarkText(R::SPARE, 3), "/");
}

TEST_F(FrameScoring, UnknownTurnsAndPartialFramesCountSafely)
{
    auto* fm = MakeManager(10);
    // The manager was set up with turn 0 only. For turn 5 the count answers -1 and a roll is
    // refused with a text, so a caller has to check for both.
    EXPECT_EQ(fm->GetCurrentRollCount(5), -1);
    EXPECT_TRUE(fm->RegisterRollClassic(5, 3).has_value());
    EXPECT_EQ(fm->TotalPinAsFrameResult(0), 0);
    Play(*fm, {4});
    EXPECT_EQ(fm->TotalPinAsFrameResult(0), 4);
}

TEST_F(FrameScoring, OfflineHandOffSendsEveryFrameScoreAndTheLastMark)
{
    auto* fm = MakeManager(10);
    Play(*fm, {10, 3, 7});
    auto* l = SceneObject::Create("L")->AddComponent<ScoreListener>();
    // The listener joins after the rolls are played, so it records only what the hand-off sends.
    WyEventListener::AddListener(ScoreListener::StaticClass(), l, "EVENT_");
    fm->SendFrameScoreOffline(0);
    // Frame 1 is 10 + 3 + 7 = 20. Frame 2 is a spare with no bonus roll yet, so it goes out as -1,
    // and frames not yet begun are not sent.
    EXPECT_EQ(l->scores, (std::vector<std::vector<int>>{{0, 1, 20}, {0, 2, -1}}));
    // The mark reads as slot 0, frame 2, roll index 1, a spare, with 0 as the last argument; the
    // earlier marks are not sent again.
    EXPECT_EQ(l->marks, (std::vector<std::string>{"0:2:1:/:0"}));
}
} // namespace
} // namespace zorvo
