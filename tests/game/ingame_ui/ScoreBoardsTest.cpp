// The score boards: the gauge board's growing maximum and fills at the end of each frame, the
// classic board's layouts and bounds, the running-total counters and the best-score box.

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/MyGlobals.h"
#include "game/data/ServerFixtures.h"
#include "game/ingame_ui/UICounter.h"
#include "game/ingame_ui/UIEventModeBestScore.h"
#include "game/ingame_ui/UIScoreBoardCtrl.h"
#include "game/ingame_ui/UIScoreBoardMgr.h"
#include "game/ingame_ui/ZorvoUIPlayUser.h"
#include "game/ingame_ui/ZorvoUIScoreBoard.h"
#include "tests/game/ingame_ui/HudFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace zorvo
{
namespace
{
using LM = ZorvoLaneMaster;

// Puts scores into the net data and raises the HUD's events, then reads the gauge rows, the
// classic board and the counters back from the HUD.
class ScoreBoards : public test::HudTest
{
protected:
    UIScoreBoardMgr& Gauge() const { return *hud->m_scriptScoreBoardMgr.Get(); }
    UIScoreBoardCtrl& Row(bool top) const
    {
        return *(top ? Gauge().m_scriptBoard_Top : Gauge().m_scriptBoard_Bottom).Get();
    }
    // A row has one slider for each colour and m_iColorIndex names the one in use, so this is
    // meaningful only after the score board's init event has given the rows their colours.
    float Fill(bool top) const
    {
        const UIScoreBoardCtrl& row = Row(top);
        return row.m_arrSlider[static_cast<size_t>(row.m_iColorIndex)].Get()->GetValue();
    }
    // The mode and frame count are set before the init events, which size the boards from them.
    // localTurn 0 puts the local player in the top row and 1 in the bottom row; the first name
    // goes to the top row either way.
    void StartMatch(int frames, int localTurn = 0)
    {
        Play(LM::Mode::PVP, frames);
        Raise("EVENT_UI_PLAY_INIT", {LM::Mode::PVP});
        Raise("EVENT_UI_SCOREBOARD_INIT", {std::string("Ana"), std::string("Bo"), localTurn});
    }
    // Both values are running totals, not the points of one frame. They are stored before the
    // event because the board takes its figures from the net data.
    void EndFrame(int mine, int rival)
    {
        data->scoreMine = mine;
        data->scoreRival = rival;
        Raise("EVENT_ACTIVE_FRAME_SCORE_BOARD", {true});
    }
};

TEST_F(ScoreBoards, TheGaugesFillOneAfterTheOtherAndTheBoardGoesAfterThreeAndAHalfSeconds)
{
    StartMatch(10);
    // Ten frames at 30 points each.
    EXPECT_EQ(Row(true).m_iScoreTotalMax, 300);
    EndFrame(30, 30);
    EXPECT_TRUE(Shown("FrameScoreBoard/Root"));
    Run(0.5f);
    EXPECT_GT(Fill(true), Row(true).m_fSliderMinValue);
    EXPECT_FLOAT_EQ(Fill(false), Row(false).m_fSliderMinValue) << "the bottom row waits a second";
    Run(0.6f);
    // 30 of 300 is 0.1. The top row is done by 1.1 s; the bottom row starts after 1 s and is done
    // by 2.2 s.
    EXPECT_NEAR(Fill(true), 0.1f, 1e-4f);
    Run(1.1f);
    EXPECT_NEAR(Fill(false), 0.1f, 1e-4f);
    Run(1.0f); // 3.2 s
    EXPECT_TRUE(Shown("FrameScoreBoard/Root"));
    Run(1.5f); // past 3.5 s and the disappearance
    EXPECT_FALSE(Shown("FrameScoreBoard/Root"));
}

TEST_F(ScoreBoards, TheMaximumGrowsWhileTheLeaderIsAheadOfThirtyAFrame)
{
    StartMatch(10);
    EndFrame(20, 10);
    Run(2.5f);
    EXPECT_EQ(Row(true).m_iScoreTotalMax, 300);
    // After two frames the leader may have 60; 70 is 10 over, so the maximum goes from 300 to 310.
    // After three frames 100 is 10 over 90, which adds another 10. The first frame's 20 was below
    // 30 and added nothing.
    EndFrame(70, 40);
    Run(2.5f);
    EXPECT_EQ(Row(true).m_iScoreTotalMax, 310);
    EndFrame(100, 60);
    Run(2.5f);
    EXPECT_EQ(Row(true).m_iScoreTotalMax, 320) << "the excess counts again at each update";
    EXPECT_EQ(Row(true).m_arrTextTotalScore[0].Get()->GetText(), "100");
}

TEST_F(ScoreBoards, MineIsBlueAndTheRivalRedWhicheverRowIAmIn)
{
    // The second pass moves the local player to the bottom: the colours swap, but Ana stays in the
    // top row because the names follow the rows.
    for (const int localTurn : {0, 1})
    {
        StartMatch(10, localTurn);
        const bool meOnTop = localTurn == 0;
        EXPECT_EQ(Row(true).m_bIsMine, meOnTop);
        EXPECT_EQ(Row(true).m_iColorIndex, meOnTop ? 0 : 1);
        EXPECT_EQ(Row(false).m_iColorIndex, meOnTop ? 1 : 0);
        EXPECT_EQ(Row(true).m_arrTextUserName[static_cast<size_t>(Row(true).m_iColorIndex)].Get()->GetText(),
                  "Ana");
    }
}

TEST_F(ScoreBoards, TheClassicBoardPicksItsLayoutByTheFrameCountAndIgnoresCellsOutOfRange)
{
    struct Case
    {
        int frames, layout, max;
    };
    // The maximum is 30 a frame for every count. Layouts 0, 1 and 2 belong to 3, 5 and 10 frames;
    // a count with no layout of its own, such as 1000, falls back to layout 0.
    for (const Case& c : {Case{3, 0, 90}, Case{5, 1, 150}, Case{10, 2, 300}, Case{1000, 0, 30000}})
    {
        StartMatch(c.frames);
        EXPECT_EQ(hud->scoreBoard.Get()->SelectedLayout(), c.layout) << c.frames;
        EXPECT_EQ(Row(true).m_iScoreTotalMax, c.max);
    }
    StartMatch(10);
    ZorvoUIScoreBoard& board = *hud->scoreBoard.Get();
    ZorvoUIPlayScoreBoardPlayer& top = *board.m_arrScoreBoard[2].boardTop.Get();
    // Frame 11 and frame 0 have no cell on the board; these two calls only have to return without
    // touching one.
    top.WriteThrow1(11, "X");
    top.WriteScore(0, 5);
    // A frame has marks 0 to 2, so mark 3 is dropped and the three joined marks stay empty. The
    // predicted score that came with it is still taken.
    board.GetScoreTop().WriteMark(3, 3, "X", 40);
    EXPECT_EQ(board.GetScoreTop().Find(3)->mark0 + board.GetScoreTop().Find(3)->mark1 +
                  board.GetScoreTop().Find(3)->mark2,
              "");
    EXPECT_EQ(board.GetScoreTop().m_iPredictScore, 40);
    board.GetScoreTop().WriteScore(3, 40);
    // Frame numbers outside the game's ten are a server's nonsense: nothing is stored for them.
    for (const int frame : {0, -1, 11, 65535})
    {
        board.GetScoreTop().WriteMark(frame, 0, "X", 40);
        board.GetScoreTop().WriteScore(frame, 99);
        EXPECT_EQ(board.GetScoreTop().Find(frame), nullptr) << frame;
    }
    // The 99s of the rejected frames did not reach the running score either.
    EXPECT_EQ(board.GetScoreTop().scoreCurrent, 40);
    // Activating the board writes the stored scores into its text cells. The cells count from 0,
    // so frame 3 is at index 2.
    board.Activate(true, 0);
    EXPECT_EQ(top.arrayFrame[2].Get()->textScore.Get()->GetText(), "40");
    EXPECT_EQ(top.textTotalScore.Get()->GetText(), "40");
    EXPECT_FALSE(board.root.Get()->ActiveSelf()) << "the root stays off while the gauge board is live";
}

TEST_F(ScoreBoards, TheCountersCountOnlyWhenTheTotalChanged)
{
    StartMatch(10);
    UICounter& local = *hud->playerL.Get()->m_objPoint.Get()->GetComponent<UICounter>();
    // The counter already stands at 0, so this asks for no change.
    local.StartCount(0, 0.5f);
    EXPECT_FALSE(local.m_objEffect.Get()->ActiveSelf()) << "no count, no effect";
    // The total is stored before the event, in the order the game room leaves it.
    data->scoreMine = 27; // the server's running total, as the game room's score message leaves it
    Raise("EVENT_NET_GAME_UPDATE_SCORE", {0, 1, 27});
    EXPECT_TRUE(local.m_objEffect.Get()->ActiveSelf());
    // Halfway through a count of about half a second the number is still below 27; at 0.55 s it
    // has arrived. The effect outlives the count, and 2.55 s is past its end.
    Run(0.25f);
    EXPECT_LT(local.m_iNumCur, 27);
    Run(0.3f);
    EXPECT_EQ(local.m_iNumCur, 27);
    Run(2.0f);
    EXPECT_FALSE(local.m_objEffect.Get()->ActiveSelf()) << "the effect lasts 2.2 s";
}

TEST_F(ScoreBoards, OnlineTheCardsShowTheServersTotalsNotTheFlyingPoints)
{
    StartMatch(10);
    UICounter& local = *hud->playerL.Get()->m_objPoint.Get()->GetComponent<UICounter>();
    UICounter& rival = *hud->playerR.Get()->m_objPoint.Get()->GetComponent<UICounter>();
    // A strike flies "+30" before its bonus balls are known; the server says 10 so far.
    data->scoreMine = 10;
    Raise("EVENT_NET_GAME_UPDATE_SCORE", {0, 1, 10});
    // The flying points and the refresh come after the server's total and must not move the card:
    // neither 30 nor 40 may appear.
    Raise("EVENT_UI_INCREASE_TOTAL_POINT", {true, 30});
    Raise("EVENT_UI_REFRESH_TOTAL_POINT");
    Run(0.6f);
    EXPECT_EQ(local.m_iNumCur, 10);
    // The rival's total follows the server's too, with no flying points at all.
    data->scoreRival = 38;
    Raise("EVENT_NET_GAME_UPDATE_SCORE", {1, 4, 38});
    Run(0.6f);
    EXPECT_EQ(rival.m_iNumCur, 38);
    EXPECT_EQ(local.m_iNumCur, 10);
}

TEST_F(ScoreBoards, TheTrainingBestScoreIsClampedTo300)
{
    // The tables are loaded and the stage selected before the best score is saved and read, since
    // neither of those calls names a stage.
    SaveServerTables(*data, LoadServerFixtures(
                                std::filesystem::path(ZORVO_BUILD_ASSETS) / "fixtures" / "server", nullptr));
    ZorvoNetData::STAGE_INFO().SetSelectedStageID(10001);
    PrefsMgr::Instance().SaveEachTourBestScore(350);
    Play(LM::Mode::TRAIN, 10);
    Raise("EVENT_UI_SCOREBOARD_INIT", {std::string("Ana"), std::string("Bot"), 0});
    Raise("EVENT_ACTIVE_SCORE_BOARD", {true, 0});
    EXPECT_TRUE(Shown("BestScore"));
    // The stored value stays 350; only the number on the box is limited to 300.
    ASSERT_EQ(PrefsMgr::Instance().GetsTourBestScore(), 350);
    EXPECT_EQ(
        hud->m_objBestScore.Get()->GetComponent<UIEventModeBestScore>()->m_textCurScore.Get()->GetText(),
        "300");
    Raise("EVENT_ACTIVE_SCORE_BOARD", {false, 0});
    EXPECT_FALSE(Shown("BestScore")) << "hidden while aiming";
}
} // namespace
} // namespace zorvo
