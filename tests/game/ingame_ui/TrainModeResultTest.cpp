// The training result: the cheer by score, the count durations of both styles, and the show
// sequence that stores a beaten tour best (and nothing for a tie), then OK back to the lobby.

#include "game/core/EnvironmentSoundMgr.h"
#include "game/ingame_ui/EventModeScreens.h"
#include "game/ingame_ui/PlayerPictures.h"
#include "game/ingame_ui/TrainModeResultMgr.h"
#include "game/ingame_ui/UICurScore.h"
#include "tests/game/ingame_ui/EventModeFixture.h"

#include <gtest/gtest.h>

namespace zorvo::test
{
namespace
{
using Sound = eSOUND_ENVIRONMENT;
using Strings = std::vector<std::string>;

TEST(TrainModeResult, CheerByScore)
{
    // The pairs sit on the limits: up to 60 is a gutter, 61, 121, 181 and 241 each start the next
    // cheer, and 240 is still a double. A full 300 has its own cheer, and a record gets that one
    // whatever the score, even 12.
    const std::tuple<int, bool, Sound> cases[] = {
        {0, false, Sound::GUTTER},   {60, false, Sound::GUTTER},        {61, false, Sound::SPARE},
        {121, false, Sound::STRIKE}, {181, false, Sound::DOUBLE},       {240, false, Sound::DOUBLE},
        {241, false, Sound::TURKY},  {300, false, Sound::UNBELIEVABLE}, {12, true, Sound::UNBELIEVABLE},
    };
    for (const auto& [total, record, sound] : cases)
        EXPECT_EQ(TrainModeResultMgr::CheerFor(total, record), sound) << total;
}

TEST(TrainModeResult, CountDurations)
{
    struct Case
    {
        int style, total, best;
        float score, record;
    };
    // Style 0 counts 300 points per second: 150 takes 0.5 s, and the 50 points above a best of 100
    // take 50/300 s. Style 1 fills two seconds: all of it goes to the score without a record, or
    // one second each to the score and the record. A tie has no record count.
    for (const Case& c :
         {Case{0, 0, 0, 0.0f, 0.0f}, Case{1, 0, 0, 2.0f, 0.0f}, Case{0, 150, 100, 0.5f, 50.0f / 300.0f},
          Case{1, 120, 0, 1.0f, 1.0f}, Case{1, 150, 150, 2.0f, 0.0f}, Case{0, 300, 300, 1.0f, 0.0f}})
    {
        EXPECT_NEAR(TrainModeResultMgr::ScoreCountSeconds(c.style, c.total, c.best), c.score, 1e-5f)
            << c.total;
        EXPECT_NEAR(TrainModeResultMgr::RecordCountSeconds(c.style, c.total, c.best), c.record, 1e-5f)
            << c.total;
    }
}

// The stage is selected before the dialog is built, and the paths in the tests are relative to the
// dialog's Panel.
class TrainModeResultDialog : public EventModeTest
{
protected:
    void SetUp() override
    {
        EventModeTest::SetUp();
        data->stageInfo.SetSelectedStageID(10001);
        dialog = EventModeScreens::BuildTrainResult();
        panel = dialog->root.Get()->Find("Panel");
    }
    TrainModeResultMgr* dialog = nullptr;
    SceneObject* panel = nullptr;
};

TEST_F(TrainModeResultDialog, ANewRecordIsCountedUpAndStored)
{
    PrefsMgr::Instance().SaveEachTourBestScore(100);
    UICurScore::TrainTotalScore = 150;
    dialog->Activate(true);
    // The score appears about 0.5 s after activation, between these two checks; the best still
    // shows the old 100 then.
    Run(0.4f);
    EXPECT_FALSE(Shown(panel, "Point"));
    Run(0.2f);
    EXPECT_TRUE(Shown(panel, "Point"));
    EXPECT_EQ(TextAt(panel, "BestRecord/Value"), "100");
    Run(0.3f); // the score count runs 0.5 s at 300 points per second
    const int midway = std::stoi(TextAt(panel, "Point/Value"));
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 150);
    Run(0.3f);
    EXPECT_EQ(TextAt(panel, "Point/Value"), "150");
    EXPECT_TRUE(Shown(panel, "BestRecord/NewRecord"));
    // The record count follows the score count and needs only 50/300 s, about 0.17 s.
    Run(0.3f);
    EXPECT_EQ(TextAt(panel, "BestRecord/Value"), "150");
    EXPECT_EQ(PrefsMgr::Instance().GetsTourBestScore(), 150);
    EXPECT_TRUE(Shown(panel, "OK"));

    // Empties the recorder, so that the later lists hold only what the OK button causes.
    recorder->Take();
    Click(panel, "OK");
    // The button's events come about one second after the click: nothing at 0.9 s, everything by
    // 1.1 s.
    Run(0.9f);
    EXPECT_EQ(recorder->Take(), Strings{});
    Run(0.2f);
    Strings raised = recorder->Take();
    std::erase(raised, "GOTO_IDLE"); // the lane master's answer to the game's end
    EXPECT_EQ(raised, Strings({"FORCE_GAME_END", "FORCE_GOTO_LOBBY"}));
    EXPECT_FALSE(dialog->root.Get()->ActiveSelf());
}

TEST_F(TrainModeResultDialog, ShownItAsksThePictureManagerForMinesAndNamesAnUnnamedPlayerGuest)
{
    std::vector<bool> asked;
    // The hook captures a local vector by reference, so it is reset at the end of the test before
    // that vector goes away.
    PlayerPictures::setPlayerPicture = [&](bool mine) { asked.push_back(mine); };
    data->profile.name.clear();
    UICurScore::TrainTotalScore = 0;
    dialog->GetSceneObject().SetActive(false); // its object activated again, as the dialog queue does
    dialog->GetSceneObject().SetActive(true);
    // Exactly one request, for the local player's picture.
    EXPECT_EQ(asked, std::vector<bool>{true});
    dialog->Activate(true);
    Run(0.1f);
    EXPECT_EQ(TextAt(panel, "Name"), "Guest");
    PlayerPictures::setPlayerPicture = nullptr;
}

TEST_F(TrainModeResultDialog, ATieIsNoRecordAndAZeroShowsOKAtOnce)
{
    // A record must be strictly above the best. The count takes 120/300 = 0.4 s after the first
    // half second, so OK is there well before 1.2 s.
    PrefsMgr::Instance().SaveEachTourBestScore(120);
    UICurScore::TrainTotalScore = 120;
    dialog->Activate(true);
    Run(1.2f);
    EXPECT_FALSE(Shown(panel, "BestRecord/NewRecord"));
    EXPECT_TRUE(Shown(panel, "OK"));
    EXPECT_EQ(PrefsMgr::Instance().GetsTourBestScore(), 120);
    // The same dialog is used again, so it is closed before the next score is set and shown.
    dialog->Activate(false);

    UICurScore::TrainTotalScore = 0;
    dialog->Activate(true);
    // A score of 0 takes no time to count, so OK is up as soon as the score appears at about 0.5
    // s.
    Run(0.56f);
    EXPECT_EQ(TextAt(panel, "Point/Value"), "0");
    EXPECT_TRUE(Shown(panel, "OK"));
}
} // namespace
} // namespace zorvo::test
