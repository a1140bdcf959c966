/*
 * Checks which preferences PrefsMgr writes to disk at once, which wait for a flush, and how it
 * limits, indexes and protects the values. Each test binds the PrefsMgr singleton to a store on a
 * fresh file. The test then reads through `prefs` for the value in memory and through OnDisk for
 * what a new process would find. Binding again stands for the next run of the game, so waiting
 * changes must be flushed first.
 */
#include "game/core/PrefsMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "game/core/MyGlobals.h"
#include "game/data/ZorvoNetData.h"
#include "game/services/AuthManager.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace zorvo;

namespace fs = std::filesystem;
using zorvo::platform::PreferencesStore;

namespace
{
// PrefsMgr bound to a real file in a fresh folder.
class PrefsMgrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = test::FreshTestFolder("zorvo-prefsmgr");
        fs::create_directories(dir);
        file = dir / "preferences.json";
        Bind();
    }
    // The store is let go before the folder it writes to is deleted.
    void TearDown() override
    {
        PrefsMgr::UseStore(nullptr);
        fs::remove_all(dir);
    }
    // The writer's delay is long here, so what is on disk before the flush is what was saved at once.
    void Bind(std::chrono::milliseconds delay = std::chrono::hours(1))
    {
        PrefsMgr::UseStore(std::make_unique<PreferencesStore>(file, delay));
    }
    // What a fresh process would read from the file.
    static PreferencesStore OnDisk(const fs::path& f) { return PreferencesStore(f); }
    // The raw text, for checks that a string appears nowhere in the file under whatever key.
    std::string FileText() const
    {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    PrefsMgr& prefs = PrefsMgr::Instance();
    fs::path dir;
    fs::path file;
};
} // namespace

TEST_F(PrefsMgrTest, FreshInstallDefaults)
{
    // The second argument is the fallback for a key that was never stored; without one an integer
    // reads as 0.
    EXPECT_EQ(prefs.GetInt(PrefsMgr::strGraphicQuality, 2), 2);
    EXPECT_FLOAT_EQ(prefs.GetVolumnFX(), 1.0f);
    EXPECT_FLOAT_EQ(prefs.GetVolumnBGM(), 1.0f);
    EXPECT_EQ(prefs.GetInt(PrefsMgr::strVibration, 1), 1);
    EXPECT_EQ(prefs.GetInt(PrefsMgr::strPushAlarm, 1), 1);
    EXPECT_EQ(prefs.GetInt(PrefsMgr::strTutorialStep), 0);
    EXPECT_EQ(prefs.GetInt(PrefsMgr::strToolTip_PinBox), 0);
    EXPECT_EQ(prefs.GetInt(PrefsMgr::strOpenAlley), 0);
    EXPECT_EQ(prefs.GetAuthType(), 0);
    EXPECT_EQ(prefs.GetString(PrefsMgr::strNotiLatestStamp), "");
    EXPECT_FALSE(prefs.GetHasThisBowl(10001));
    EXPECT_EQ(prefs.GetsTourBestScore(3), 0);
    EXPECT_EQ(prefs.GetSlotBagAquiredState(0, 0), 0);
}

TEST_F(PrefsMgrTest, KeyNamesAreTheStoredNames)
{
    EXPECT_EQ(PrefsMgr::strVolumnFXOn, "VolumnFxOn");
    EXPECT_EQ(PrefsMgr::strVolumnFX, "VolumnFx");
    EXPECT_EQ(PrefsMgr::strNetworkError, "Network_Error");
    EXPECT_EQ(PrefsMgr::strEachTourBestScore, "BestScore_Tour");
    EXPECT_EQ(PrefsMgr::strOpenAlley, "OpenAlley");
    // The arrays count from 0 but the stored names from 1, so index 3 is slot 4.
    EXPECT_EQ(PrefsMgr::strSlotBagAquired[3], "SlotBagAquired_4");
    EXPECT_EQ(PrefsMgr::strNewMark_MissionsMailNews[2], "NewMark_News");
}

TEST_F(PrefsMgrTest, PlainSettersSaveAsTheKeyTableSaysAndMarkedOnesWaitForTheFlush)
{
    // Progress: at once.
    prefs.SetInt(PrefsMgr::strTutorialStep, 2);
    prefs.SaveFinalOpenTour(4);
    prefs.SavePrevStarCnt(17);
    prefs.SaveEachTourBestScore(3, 180);
    // Settings and counters: soon.
    prefs.SetString(PrefsMgr::strNewMark_MailSlot, "5,6");
    prefs.SetFloat(PrefsMgr::strSound, 0.5f);
    prefs.PinBoxTriggerEntered();
    prefs.PinBoxTriggerEntered();
    {
        // Opens a second store on the same file, which sees just what has been written so far; the
        // block closes it before the changes go on.
        const auto disk = OnDisk(file);
        EXPECT_EQ(disk.GetInt("TutorialStep"), 2);
        EXPECT_EQ(disk.GetInt("FinalOpenTour"), 4);
        EXPECT_EQ(disk.GetInt("PrevStarCnt"), 17);
        // The tour number is appended to the key, so tour 3 has an entry of its own.
        EXPECT_EQ(disk.GetInt("BestScore_Tour3"), 180);
        EXPECT_FALSE(disk.HasKey("NewMark_MailSlot")) << "coalesced into a later save";
        EXPECT_FALSE(disk.HasKey("ToolTip_PinBox"));
    }
    // Both counts are already visible in memory although the file does not have them yet.
    EXPECT_EQ(prefs.GetInt(PrefsMgr::strToolTip_PinBox), 2);

    prefs.SetAuthType(AuthManager::PlatformType::Google);
    // Index 1 ends up as SlotBagAquired_2 here, and as the Mail tab in the next call.
    prefs.SetSlotBagAquiredState(1, 1);
    prefs.SetNewMarkMissionsMailNews(1, 1);
    EXPECT_EQ(prefs.GetAuthType(), 7);
    prefs.Flush(); // quit
    const auto disk = OnDisk(file);
    EXPECT_EQ(disk.GetString("NewMark_MailSlot"), "5,6");
    EXPECT_FLOAT_EQ(disk.GetFloat("Sound"), 0.5f);
    EXPECT_EQ(disk.GetInt("ToolTip_PinBox"), 2);
    EXPECT_EQ(disk.GetInt("AuthType"), 7);
    EXPECT_EQ(disk.GetInt("SlotBagAquired_2"), 1);
    EXPECT_EQ(disk.GetInt("NewMark_Mail"), 1);
}

TEST_F(PrefsMgrTest, TheKeyTableNamesProgressNotSettingsOrCounters)
{
    // A best score key qualifies when a number follows the prefix, as in BestScore_Tour12. The
    // bare prefix and BestScore_TourX in the second list do not.
    for (const std::string_view key :
         {"Logout", "TutorialStep", "TutorialComplete", "OpenAlley", "BestScore_Tour12"})
        EXPECT_TRUE(PrefsMgr::IsSavedAtOnce(key)) << key;
    for (const std::string_view key : {"VolumnFx", "ToolTip_PinBox", "MissionPlayTime", "HasThisBowl10001",
                                       "BestScore_Tour", "BestScore_TourX", "Ev_Tutorial_14"})
        EXPECT_FALSE(PrefsMgr::IsSavedAtOnce(key)) << key;
}

TEST_F(PrefsMgrTest, CoalescedWritesReachTheDiskWithoutAFlush)
{
    // Replaces the one-hour delay with 5 ms so that the background write happens during the test.
    Bind(std::chrono::milliseconds(5));
    for (int second = 1; second <= 50; ++second)
        prefs.SetInt(PrefsMgr::strMissionPlayTime, second);
    // Polls for up to 2000 x 5 ms = 10 s but stops as soon as nothing is waiting, so a slow
    // machine does not fail the test. Of the fifty values only the last has to reach the file.
    for (int i = 0; i < 2000 && PrefsMgr::Store().HasUnsavedChanges(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(OnDisk(file).GetInt("MissionPlayTime"), 50);
}

TEST_F(PrefsMgrTest, VolumesAreClampedAndRoundTrip)
{
    prefs.SetVolumnBGM(1.1f); // the plus button at full volume
    EXPECT_FLOAT_EQ(prefs.GetVolumnBGM(), 1.0f);
    prefs.SetVolumnFX(-0.1f);
    EXPECT_FLOAT_EQ(prefs.GetVolumnFX(), 0.0f);
    prefs.SetVolumnFX(0.3f);
    // NaN compares false with both limits, so an ordinary clamp could let it through; the setter
    // must keep the earlier 0.3.
    prefs.SetVolumnFX(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(prefs.GetVolumnFX(), 0.3f);
    prefs.Flush(); // quit
    Bind();        // next run
    EXPECT_FLOAT_EQ(prefs.GetVolumnFX(), 0.3f);
    EXPECT_FLOAT_EQ(prefs.GetVolumnBGM(), 1.0f);
}

TEST_F(PrefsMgrTest, OnlyRaisedValuesAndIndexRules)
{
    // The open tour only rises: 3 after 5 leaves 5. The final open tour just below takes the last
    // value, even a lower one.
    prefs.SaveOpenTour(5);
    prefs.SaveOpenTour(3);
    EXPECT_EQ(prefs.GetInt(PrefsMgr::strOpenAlley), 5);
    prefs.SaveFinalOpenTour(5);
    prefs.SaveFinalOpenTour(3);
    EXPECT_EQ(prefs.GetInt(PrefsMgr::strFinalOpenTour), 3) << "written every time";

    // Slot indices are clamped to 0..3: 7 becomes 3 and is stored as slot 4, -3 becomes 0 and is
    // stored as slot 1. Reading index 9 therefore finds the 1 written through 7.
    prefs.SetSlotBagAquiredState(7, 1);
    EXPECT_EQ(prefs.GetInt("SlotBagAquired_4"), 1);
    prefs.SetSlotBagAquiredState(-3, 1);
    EXPECT_EQ(prefs.GetInt("SlotBagAquired_1"), 1);
    EXPECT_EQ(prefs.GetSlotBagAquiredState(9, 0), 1);

    prefs.SetNewMarkMissionsMailNews(3, 1); // no such tab: ignored, not a crash
    // Unlike slots, a tab index out of range is not clamped: the write is dropped and the read
    // returns its fallback, here 4.
    EXPECT_EQ(prefs.GetNewMarkMissionsMailNews(3, 4), 4);
    prefs.SetNewMarkMissionsMailNews(0, 1);
    EXPECT_EQ(prefs.GetNewMarkMissionsMailNews(0, 0), 1);
    EXPECT_EQ(prefs.GetInt("NewMark_Mission"), 1);
}

TEST_F(PrefsMgrTest, BestScoresPerTourOfTheSelectedStage)
{
    // The overload without a tour number takes the tour from the selected stage, so it needs the
    // net data object that is created below.
    prefs.SaveEachTourBestScore(120); // no data model yet: nothing kept
    EXPECT_EQ(prefs.GetsTourBestScore(), 0);

    Runtime runtime;
    auto* data = SceneObject::Create("NetData")->AddComponent<ZorvoNetData>();
    ZorvoSocket::AlleyData two;
    two.alley_id = 10002;
    two.tour = 2;
    ZorvoSocket::AlleyData three;
    three.alley_id = 10003;
    three.tour = 3;
    data->stageInfo.SaveStageInfo({two, three});
    data->stageInfo.SetSelectedStageID(10002);
    // TutorialStep is global, so its value is kept and put back at the end for the tests that
    // follow.
    const int savedStep = MyGlobals::TutorialStep;
    MyGlobals::TutorialStep = 2; // past the tutorial, so the selected stage counts

    prefs.SaveEachTourBestScore(150);
    // A lower score must not replace the 150.
    prefs.SaveEachTourBestScore(140);
    EXPECT_EQ(prefs.GetsTourBestScore(), 150);
    // Stage 10002 belongs to tour 2, which is where the key's number comes from.
    EXPECT_EQ(OnDisk(file).GetInt("BestScore_Tour2"), 150);
    data->stageInfo.SetSelectedStageID(10003);
    EXPECT_EQ(prefs.GetsTourBestScore(), 0);
    // Written by tour number, read back through the selected stage: 10003 maps to tour 3, so both
    // overloads must meet at the same key.
    prefs.SaveEachTourBestScore(3, 90);
    EXPECT_EQ(prefs.GetsTourBestScore(), 90);
    MyGlobals::TutorialStep = savedStep;
}

TEST_F(PrefsMgrTest, OwnedBallsAreMarked)
{
    prefs.SaveBowlListToPlayerPrefs(); // no data model: nothing happens
    Runtime runtime;
    auto* data = SceneObject::Create("NetData")->AddComponent<ZorvoNetData>();
    data->profile.invenBowl.AddBowl(ZorvoNetData::Bowl(10001, 1, 0, 1));
    data->profile.invenBowl.AddBowl(ZorvoNetData::Bowl(10503, 2, 0, 0));
    // Each owned ball gets a key made of the prefix and its id, with the value 1.
    prefs.SaveBowlListToPlayerPrefs();
    EXPECT_TRUE(prefs.GetHasThisBowl(10503));
    EXPECT_FALSE(prefs.GetHasThisBowl(10504));
    prefs.Flush();
    EXPECT_EQ(OnDisk(file).GetInt("HasThisBowl10001"), 1);
    prefs.SetInt("HasThisBowl10504", 2);
    EXPECT_FALSE(prefs.GetHasThisBowl(10504)) << "only 1 counts as owned";
}

TEST_F(PrefsMgrTest, TheSessionTokenIsNeverWritten)
{
    std::vector<std::string> lines;
    zorvo::log::SetCapture([&](zorvo::log::Level, std::string_view t) { lines.emplace_back(t); });
    prefs.SetString(PrefsMgr::strToken, "secret-session-token-123");
    // The integer setter must refuse the token key as well, not just the string setter.
    prefs.SetInt(PrefsMgr::strToken, 42);
    zorvo::log::SetCapture({});
    EXPECT_EQ(prefs.GetString(PrefsMgr::strToken), "");
    EXPECT_EQ(FileText().find("secret-session-token-123"), std::string::npos);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("secret"), std::string::npos) << "nor logged: " << line;

    // A token left in an old file is blanked as soon as the store is bound.
    PrefsMgr::UseStore(nullptr);
    // The file is written by hand while no store is bound, so the next Bind has to load it as if
    // left by an earlier run.
    std::ofstream(file) << R"({"format":1,"string":{"Token":"old-token-abc","NotiLatestStamp":"77"}})";
    Bind();
    EXPECT_EQ(prefs.GetString(PrefsMgr::strToken), "");
    EXPECT_EQ(prefs.GetString(PrefsMgr::strNotiLatestStamp), "77");
    // No flush comes before this and the writer's delay is an hour, so the blanked token must have
    // been saved during Bind itself.
    EXPECT_EQ(FileText().find("old-token-abc"), std::string::npos);
}

TEST_F(PrefsMgrTest, DeleteAndDeleteAll)
{
    prefs.SetInt(PrefsMgr::strNickName, 1);
    prefs.SetInt(PrefsMgr::strDoneTutorial, 1);
    prefs.DeleteKey(PrefsMgr::strNickName);
    // Save writes straight away, so the deletion can be checked on disk without a flush.
    prefs.Save();
    EXPECT_FALSE(OnDisk(file).HasKey("_NICK_NAME"));
    EXPECT_TRUE(OnDisk(file).HasKey("_DONE_TUTORIAL"));
    prefs.InitializeAllState();
    prefs.Flush();
    EXPECT_EQ(OnDisk(file).Count(), 0u);
}

TEST_F(PrefsMgrTest, DamagedFileStartsOnDefaults)
{
    PrefsMgr::UseStore(nullptr);
    // The JSON breaks off inside a key. The complete GraphicQuality entry before the break is not
    // rescued either: the read below returns the fallback 2, not 0.
    std::ofstream(file) << R"({"format":1,"int":{"GraphicQuality":0,"Vibra)";
    Bind();
    EXPECT_EQ(prefs.GetInt(PrefsMgr::strGraphicQuality, 2), 2);
    prefs.SetInt(PrefsMgr::strVibration, 0);
    prefs.Flush();
    // The fallback of 1 differs from the expected 0, so this passes only if the value was really
    // written over the damaged file.
    EXPECT_EQ(OnDisk(file).GetInt("Vibration", 1), 0);
}
