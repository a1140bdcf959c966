// The ball switcher and the 1-vs-1 dialogs as a player sees them, drawn by the GL renderer in a hidden
// 540 x 960 window under a virtual display and written as PNGs: the switcher's panel open over a
// training game, the matching dialog filled with a rival once the stakes are in the pot, and the game
// result counted up with its exit shown. The dialogs are driven by the events the session raises.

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
#include "game/data/ZorvoNetData.h"
#include "game/host/GameHost.h"
#include "game/host/PlayScreens.h"
#include "game/ingame_ui/GameDialogCanvas.h"
#include "game/ingame_ui/UIBowlSelectorMgr.h"
#include "game/ingame_ui/ZorvoUIDialogGameResult.h"
#include "game/ingame_ui/ZorvoUIPlay.h"
#include "game/lobby/LobbyMgr.h"
#include "game/match/ZorvoGameMaster.h"
#include "game/match/ZorvoLaneMaster.h"
#include "tests/support/WindowCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zorvo
{
namespace
{
using LM = ZorvoLaneMaster;

class DialogsWindow : public test::HostWindowTest
{
protected:
    void SetUp() override
    {
        HostWindowTest::SetUp();
        MyGlobals::TutorialStep = 10;
        OpenHost();
    }
    void TearDown() override
    {
        HostWindowTest::TearDown();
        MyGlobals::TutorialStep = 0;
    }
    void RunSeconds(float seconds, int fps = 30) { Run(static_cast<int>(seconds * fps + 0.5f), 1.0 / fps); }
    static std::string Said(SceneObject& root, const std::string& path)
    {
        const SceneObject* o = root.Find(path);
        const ui::Text* t = o ? o->GetComponent<ui::Text>() : nullptr;
        return t ? t->GetText() : "<none>";
    }
};

TEST_F(DialogsWindow, TheSwitcherTheMatchAndTheResult)
{
    ZorvoGameMaster* master = PlayScreens::StartTraining();
    ZorvoUIPlay* hud = PlayScreens::Hud();
    ASSERT_TRUE(master && hud);
    LM* lane = master->arrayGM[0].Get();
    ASSERT_TRUE(RunUntil([&] { return lane->GetState() == LM::State::CONTROL_READY; }, 900));

    // A bag of six balls: the panel offers five for the first roll.
    ZorvoNetData& data = *ZorvoNetData::Static;
    netdata::InventoryBowl& inven = data.profile.invenBowl;
    inven = netdata::InventoryBowl{};
    for (const int id : {10001, 10002, 10101, 10202, 10303, 10401})
        inven.AddBowl(netdata::Bowl(id, 1, 1, 0));
    inven.m_listBasicBowlID = {10001, 10002};
    inven.SetFirstBowlID(10101);
    inven.SetSecondBowlID(10002);
    auto* panel = hud->GetSceneObject().Find("BowlSelector")->GetComponent<UIBowlSelectorMgr>();
    panel->Initialize();
    WyEventListener::Broadcast("EVENT_GM_STATE_ENTER", {LM::State::PREFARE_ROLL});
    hud->buttonBowlChange.Get()->GetComponent<ui::Button>()->Click();
    RunSeconds(0.6f);
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->m_listScriptBowlBtn_First.size(), 5u);
    Capture(ZORVO_DIALOGS_PNG_DIR "/switcher-open.png");
    panel->OnClick_Hide();

    // Match-making: the rival is found and the game room entered; the stakes fly into the pot.
    GameDialogCanvas* dialogs = GameDialogCanvas::Build();
    SceneObject& canvas = dialogs->GetSceneObject();
    // The lobby's screen states ask for the dialogs; it stands in the training game.
    SceneObject::Create("LobbyMgr")->AddComponent<LobbyMgr>();
    WyEventListener::Broadcast("EVENT_NET_ENTER_LOBBY");
    RunSeconds(0.1f); // it starts at home
    WyEventListener::Broadcast("EVENT_UI_STATE", {static_cast<int>(LobbyMgr::State::PLAY)});
    RunSeconds(1.5f);
    data.profile.name = "Ana";
    data.profile.star(1234);
    data.profileRival.name = "Bo";
    data.profileRival.star(987);
    data.matchDealInfo = ZorvoSocket::MatchDealInfo{5000, 20000, 15000};
    data.STAGE_INFO().SetSelectedStageID(10001);
    WyEventListener::Broadcast("EVENT_NET_GO_MATCH");
    WyEventListener::Broadcast("EVENT_UI_STATE", {static_cast<int>(LobbyMgr::State::MATCH)});
    RunSeconds(0.5f);
    WyEventListener::Broadcast("EVENT_NET_RECEIVE_MATCH_MAKING_SUCCESS");
    WyEventListener::Broadcast("EVENT_NET_ENTER_GAME_STATE");
    RunSeconds(3.0f);
    const std::string matching = "Dialogs/Dialog_Matching/Root/";
    EXPECT_EQ(Said(canvas, matching + "Reward/EntryFee"), "10,000");
    EXPECT_EQ(Said(canvas, matching + "PlayerR/Player/Name"), "Bo");
    Capture(ZORVO_DIALOGS_PNG_DIR "/matching-filled.png");

    // The game's result: a win with a pin bonus and an expert bag.
    data.gameResult = eGAME_RESULT::WIN;
    ZorvoSocket::GamePlayResult mine;
    mine.coin_before = 15000;
    mine.coin_after = 25000;
    mine.coin_add = 10000;
    mine.star_before = 1214;
    mine.star_add = 20;
    mine.bonus_win_coin = 700;
    mine.chest_rare = 2;
    mine.totalscore = 187;
    ZorvoSocket::GamePlayResult rival = mine;
    rival.coin_after = 10000;
    rival.coin_add = -5000;
    rival.star_add = -10;
    rival.bonus_win_coin = 0;
    rival.chest_rare = -1;
    rival.totalscore = 142;
    data.gameResultMine = mine;
    data.gameResultRival = rival;
    data.profile.invenPin.SetEquipedPinID(30002);
    lane->SetGameMode(LM::Mode::PVP); // the match's lane, in place of the training game behind
    WyEventListener::Broadcast("EVENT_UI_STATE", {static_cast<int>(LobbyMgr::State::LOAD)});
    RunSeconds(1.0f);
    WyEventListener::Broadcast("EVENT_UI_STATE", {static_cast<int>(LobbyMgr::State::RESULT)});
    RunSeconds(8.0f);
    ASSERT_TRUE(ZorvoUIDialogGameResult::IsActivate);
    const std::string result = "Dialogs/Dialog_GameResult/Root/";
    EXPECT_EQ(Said(canvas, result + "ResultPlayerL/Coin/Value"), "+10,700");
    EXPECT_TRUE(canvas.Find(result + "ButtonRootLose")->ActiveInHierarchy());
    Capture(ZORVO_DIALOGS_PNG_DIR "/result-counted.png");
}
} // namespace
} // namespace zorvo
