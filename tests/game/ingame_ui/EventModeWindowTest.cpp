// The event-mode screens as a player sees them, drawn by the GL renderer in a hidden 540 x 960
// window under a virtual display and written as PNGs: the spare challenge's waiting room on the
// rewards tab, the spare result with the tier reached and with none, the strike challenge's waiting
// room on its rewards tab, the strike result with its rank, and the training result after its counts. Each
// screen is shown over a training lane, as the lobby would show it over the lane scene.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/data/ServerFixtures.h"
#include "game/data/ZorvoNetData.h"
#include "game/host/GameHost.h"
#include "game/host/PlayScreens.h"
#include "game/ingame_ui/EventModeScreens.h"
#include "game/ingame_ui/SpareModeMgr.h"
#include "game/ingame_ui/StrikeModeMgr.h"
#include "game/ingame_ui/TrainModeResultMgr.h"
#include "game/ingame_ui/UICurScore.h"
#include "game/ingame_ui/UILocalPointMgr.h"
#include "game/match/ZorvoGameMaster.h"
#include "game/match/ZorvoLaneMaster.h"
#include "tests/support/WindowCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace zorvo
{
namespace
{
using LM = ZorvoLaneMaster;

class EventModeWindow : public test::HostWindowTest
{
protected:
    void SetUp() override
    {
        HostWindowTest::SetUp();
        OpenHost();
        ZorvoGameMaster* master = PlayScreens::StartTraining();
        lane = master->arrayGM[0].Get();
        for (int i = 0; i < 900 && lane->GetState() != LM::State::CONTROL_READY; ++i)
            Run(1);
        ASSERT_EQ(lane->GetState(), LM::State::CONTROL_READY);
        ASSERT_NE(ZorvoNetData::Static, nullptr);
        SaveServerTables(*ZorvoNetData::Static,
                         LoadServerFixtures(ZORVO_TEST_ASSETS "/fixtures/server", nullptr));
        ZorvoNetData::PROFILE().name = "Ana";
        ZorvoNetData::PROFILE().coin(12500);
        MyGlobals::ArrTimeParams_Spare = {Value(2), Value(7), Value(41)};
        MyGlobals::EventBestScore = 11;
    }
    static std::string Said(const SceneObject& root, const char* path)
    {
        const SceneObject* o = root.Find(path);
        const ui::Text* t = o ? o->GetComponent<ui::Text>() : nullptr;
        return t ? t->GetText() : "<none>";
    }

    LM* lane = nullptr;
};

TEST_F(EventModeWindow, SpareWaitingRoomAndResult)
{
    PrefsMgr::Store().SetInt(SpareModeMgr::kFirstTimeKey, 0); // a returning player: no rules panel
    SpareModeMgr* spare = EventModeScreens::BuildSpare();
    spare->Initialize();
    SceneObject& canvas = spare->GetSceneObject();
    canvas.Find("Root/WaitingRoom/CapREWARDS")->GetComponent<ui::Button>()->Click();
    Run(30);
    EXPECT_EQ(Said(canvas, "Root/WaitingRoom/RemainTime/Text"), "2d 7h 41m");
    EXPECT_EQ(Said(canvas, "Root/WaitingRoom/Best/Value"), "11");
    Capture(ZORVO_EVENT_PNG_DIR "/spare-waiting-room.png");

    // Four spares reach the first tier: 300 coins and an amateur bag.
    lane->m_iSpareCount = 4;
    UILocalPointMgr::m_iCount = 4;
    WyEventListener::Broadcast("EVENT_DISPLAY_SPARE_MODE_RESULT", {true});
    Run(30);
    EXPECT_EQ(Said(canvas, "Root/Result/Point"), "4");
    EXPECT_EQ(Said(canvas, "Root/Result/Reward/Capacity2/Item0/Amount"), "300");
    Capture(ZORVO_EVENT_PNG_DIR "/spare-result.png");

    // Two spares reach no tier: the box says so and names the first tier.
    canvas.Find("Root/Result")->SetActive(false);
    lane->m_iSpareCount = 2;
    UILocalPointMgr::m_iCount = 2;
    WyEventListener::Broadcast("EVENT_DISPLAY_SPARE_MODE_RESULT", {true});
    Run(30);
    EXPECT_EQ(Said(canvas, "Root/Result/Reward/NoReward"), "No reward this time.\nNext reward at 3 Spares");
    Capture(ZORVO_EVENT_PNG_DIR "/spare-result-no-reward.png");
}

TEST_F(EventModeWindow, StrikeWaitingRoomAndResult)
{
    PrefsMgr::Store().SetInt(StrikeModeMgr::kFirstTimeKey, 0); // a returning player: no rules panel
    StrikeModeMgr* strike = EventModeScreens::BuildStrike();
    strike->Initialize();
    strike->GetSceneObject().Find("Root/WaitingRoom/CapREWARDS")->GetComponent<ui::Button>()->Click();
    Run(30);
    EXPECT_NE(Said(strike->GetSceneObject(), "Root/WaitingRoom/PageREWARDS/Text").find("strike ranking"),
              std::string::npos);
    Capture(ZORVO_EVENT_PNG_DIR "/strike-waiting-room.png");
    UILocalPointMgr::m_iCount = 6;
    WyEventListener::Broadcast("EVENT_DISPLAY_STRIKE_MODE_RESULT", {true});
    MyGlobals::EventModeRank = 3;
    WyEventListener::Broadcast("EVENT_UI_STRIKEMODE_RANK");
    Run(30);
    EXPECT_EQ(Said(strike->GetSceneObject(), "Root/Result/Rank/Value"), "3");
    Capture(ZORVO_EVENT_PNG_DIR "/strike-result.png");
}

TEST_F(EventModeWindow, TrainingResultWithANewRecord)
{
    PrefsMgr::Instance().SaveEachTourBestScore(96);
    UICurScore::TrainTotalScore = 142;
    TrainModeResultMgr* dialog = EventModeScreens::BuildTrainResult();
    dialog->Activate(true);
    Run(120);
    EXPECT_EQ(Said(*dialog->root.Get(), "Panel/Point/Value"), "142");
    EXPECT_EQ(Said(*dialog->root.Get(), "Panel/BestRecord/Value"), "142");
    Capture(ZORVO_EVENT_PNG_DIR "/training-result.png");
}
} // namespace
} // namespace zorvo
