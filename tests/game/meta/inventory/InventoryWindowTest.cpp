// The ball and pin inventories as a player sees them, drawn by the GL renderer under the virtual
// display and written as PNGs: the ball panel reached through the menu by a tap, the compare popup
// with its gauges mid-fill and filled, the info popup after an upgrade, the pin panel and a pin
// set's popup; and the lane's ball in the shells of three balls of the table.

#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestDriver.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/ScreenKit.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/core/ui/appear/UIAppearCtrl_Lobby.h"
#include "game/data/ServerFixtures.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoTableManager.h"
#include "game/host/GameHost.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoLaneLook.h"
#include "game/lobby/menu/LobbyHomeScreen.h"
#include "game/match/MatchLobby.h"
#include "game/match/ZorvoGameMaster.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/meta/inventory/BallInventory.h"
#include "game/meta/inventory/InventoryScreens.h"
#include "game/meta/inventory/PinInventory.h"
#include "game/shell/PopupMgr.h"
#include "game/shell/ShellPopups.h"
#include "tests/support/WindowCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace zorvo;

// Runs the real game host in a window, lays a lobby with a known ball and pin inventory over it,
// and captures what is drawn. SetUp fills the client's profile first and then builds the screens
// that read it, so both tests start from the same settled home screen. Time passes only through
// the run helpers: an input, event or data change is followed by enough frames for the screens to
// react before the next check or capture. No server answers here; the upgrade test writes the
// result into the profile and broadcasts the answer event itself.
class InventoryWindow : public test::HostWindowTest
{
protected:
    // The order matters: host, statics, tables and profile come before any screen, and the popup
    // manager exists before the popups are registered with it.
    void SetUp() override
    {
        HostWindowTest::SetUp();
        OpenHost();
        // The inventory keeps its focus and chosen balls in statics, which outlive a test; without
        // the reset one test's choice would leak into the next.
        BallInvenMgr::ResetStatics();
        SceneObject::Create("Tables")->AddComponent<ZorvoTableManager>()->LoadAll();
        // Reuses the net data object if one already exists, so that the profile filled below is
        // the one the screens reach through the static.
        data = ZorvoNetData::Static ? ZorvoNetData::Static
                                    : SceneObject::Create("NetData")->AddComponent<ZorvoNetData>();
        SaveServerTables(*data, LoadServerFixtures(ZORVO_TEST_ASSETS "/fixtures/server", nullptr));
        data->profile.name = "Mira";
        data->profile.coin(12450);
        data->profile.gold(380);
        auto& bowls = data->profile.invenBowl;
        bowls.m_listBasicBowlID = {10001, 10002};
        // Cleared first so the inventory holds exactly the seven balls below, whatever the profile
        // started with.
        bowls.m_listBowl.clear();
        // Each entry is ball id, level and cards held. Ball 10101 is the one the panel test
        // follows: level 1 with 5 cards, shown later as "5 / 2" and therefore upgradeable.
        for (const auto& [id, level, cards] : std::vector<std::tuple<int, int, uint32_t>>{{10001, 1, 0},
                                                                                          {10002, 1, 0},
                                                                                          {10101, 1, 5},
                                                                                          {10102, 2, 1},
                                                                                          {10103, 1, 1},
                                                                                          {10201, 1, 3},
                                                                                          {10302, 3, 2}})
            bowls.AddBowl({id, level, cards, 0});
        // First and second slot. The panel test relies on 10001 being in the first, since the top
        // of the panel is expected to show it, and on 10101 being in neither.
        bowls.m_arrEquipID = {10001, 10002};
        data->profile.invenPin.m_listPin = {{30001, 1}, {30002, 40}, {30003, 95}};

        SceneObject* back = MakeCanvas("BackgroundCanvas", -10);
        kit::Widget(*back, "BG_Home", kit::Place::Fill())
            ->AddComponent<ui::Image>()
            ->SetSprite("020.texture/090.UI/BG_Home");
        // Sorting orders stack the canvases: background at -10, lobby at 0, popups at 10 above
        // both. The name must be the popup manager's own constant.
        MakeCanvas(PopupMgr::kCanvasName, 10);
        popups = SceneObject::Create("PopupMgr")->AddComponent<PopupMgr>();
        RegisterShellPopups(host->GetRuntime(), *popups);
        InventoryScreens::Register(host->GetRuntime(), popups);
        canvas = MakeCanvas("Canvas", 0);
        title = LobbyHomeScreen::BuildTitleBar(*canvas);
        home = LobbyHomeScreen::BuildHome(*canvas);
        // The bottom menu is handed the home screen's parts, so home has to be built before it.
        menu = LobbyHomeScreen::BuildBottomMenu(*canvas, home);
        title->Appear();
        menu->Appear();
        home.main->Appear();
        RunSeconds(2.0f);
    }
    static SceneObject* MakeCanvas(const char* name, int order)
    {
        SceneObject* o = SceneObject::Create(name);
        o->AddComponent<ui::CanvasScaler>();
        o->AddComponent<ui::Canvas>()->SetSortingOrder(order);
        return o;
    }
    // Converts seconds to frames at 60 per second, dropping any fraction: 0.8 s becomes 48 frames.
    void RunSeconds(float s) { Run(int(s * 60.0f)); }
    // Taps the centre of the widget at the path through scripted input, so the press takes the
    // same route as a player's. A missing widget fails the test but returns only from this helper;
    // the caller carries on.
    void Tap(const std::string& path)
    {
        ui::UITestDriver driver(host->GetUi());
        SceneObject* widget = driver.Find(path);
        ASSERT_NE(widget, nullptr) << path;
        // The tap is scheduled for the coming frame, because the current one has already been
        // counted; the three frames run afterwards deliver it.
        const uint64_t next = host->GetRuntime().GetClock().GetFrameCount() + 1;
        host->GetScriptedInput()->Tap(next, driver.ScreenCenter(*widget));
        Run(3);
    }
    SceneObject* Find(const std::string& path) { return ui::UITestDriver(host->GetUi()).Find(path); }

    ZorvoNetData* data = nullptr;
    PopupMgr* popups = nullptr;
    SceneObject* canvas = nullptr;
    UIAppearCtrl* title = nullptr;
    LobbyHomeScreen::Home home;
    UIAppearCtrl* menu = nullptr;
};

TEST_F(InventoryWindow, TheBallAndPinPanelsAndTheirPopups)
{
    Tap("Canvas/BottomMenu/Content/Bar/BALLS");
    RunSeconds(2.2f);
    SceneObject* panel = Find("Canvas/MenuPanels/InventoryBall/Content");
    ASSERT_TRUE(panel && panel->ActiveInHierarchy());
    Capture(ZORVO_INVENTORY_PNG_DIR "/inventory-balls.png");
    auto* top = panel->GetComponentInChildren<BallInvenTopMgr2>();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->m_button.Get()->m_iBowlID, 10001);

    // A ball of the list opens the compare popup (it is not the focused slot's ball).
    BallBtnCtrl* listed = nullptr;
    std::vector<BallInvenGroupMgr*> groups;
    panel->GetComponentsInChildren(groups);
    // Searches every group's buttons for ball 10101; listed stays null if no group shows it, which
    // the assertion below catches before it is used.
    for (BallInvenGroupMgr* group : groups)
        for (const auto& b : group->m_listButton)
            if (b.Get() && b.Get()->m_iBowlID == 10101)
                listed = b.Get();
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->m_textCard.Get()->GetText(), "5 / 2");
    listed->OnClick();
    RunSeconds(0.8f); // the first showing's 0.5 s, then halfway through the fill
    SceneObject* compare = Find("070.canvas_Pop/Popup_BallCompare");
    ASSERT_NE(compare, nullptr);
    Capture(ZORVO_INVENTORY_PNG_DIR "/inventory-compare-midfill.png");
    RunSeconds(1.0f);
    Capture(ZORVO_INVENTORY_PNG_DIR "/inventory-compare.png");
    auto* compareMgr = compare->GetComponent<BallComparePopupMgr>();
    EXPECT_TRUE(compareMgr->m_objBtnSelect.Get()->ActiveSelf());
    compareMgr->OnClick_Close();
    RunSeconds(0.6f);

    // The info popup of a ball with enough cards, then the server's upgrade.
    BallInvenMgr::ClickedBowl_ID = 10101;
    // The event carries only the kind of popup; the ball travels in the static ClickedBowl_ID,
    // which is why that is set first.
    WyEventListener::Broadcast("EVENT_UI_OPEN_POPUP", {ePOPUP::BALL_INFO});
    RunSeconds(1.2f);
    SceneObject* info = Find("070.canvas_Pop/Popup_BallInfo");
    ASSERT_NE(info, nullptr);
    BallInfoCtrl* detail = info->GetComponent<BallInfoPopupMgr>()->m_scriptBowlInfo.Get();
    ASSERT_TRUE(detail->m_btnUpgrade.Get()->GetSceneObject().ActiveInHierarchy());
    Capture(ZORVO_INVENTORY_PNG_DIR "/inventory-info-upgradeable.png");
    detail->OnClick_Upgrade();
    // Plays the server's part: the upgrade costs 2 of the 5 cards, leaving 3, and level 1 becomes
    // 2. The profile is changed before the broadcast, so a listener reading it finds the same
    // values the event's item carries.
    data->profile.invenBowl.SetBowlLevel(10101, 2);
    data->profile.invenBowl.SetBowlCardAmount(10101, 3);
    ZorvoSocket::UserItem item;
    item.item_type = "BO";
    item.item_id = 10101;
    item.item_level = 2;
    item.item_qty = 3;
    WyEventListener::Broadcast("EVENT_NET_RECEIVE_BOWL_UPGRADED", {item});
    RunSeconds(1.2f);
    EXPECT_EQ(detail->m_iCurLevel, 2);
    Capture(ZORVO_INVENTORY_PNG_DIR "/inventory-upgrade-result.png");
    info->GetComponent<BallInfoPopupMgr>()->OnClick_Close();
    RunSeconds(0.6f);

    Tap("Canvas/BottomMenu/Content/Bar/PINS");
    RunSeconds(2.2f);
    SceneObject* pins = Find("Canvas/MenuPanels/InventoryPin/Content");
    ASSERT_TRUE(pins && pins->ActiveInHierarchy());
    Capture(ZORVO_INVENTORY_PNG_DIR "/inventory-pins.png");
    auto* pinMgr = pins->GetComponent<PinInvenMgr>();
    // Guards the index 2 used next; the profile was given three pin sets.
    ASSERT_GE(pinMgr->m_listButton.size(), 3u);
    pinMgr->m_listButton[2].Get()->OnClick();
    RunSeconds(1.2f);
    ASSERT_NE(Find("070.canvas_Pop/Popup_PinPurchase"), nullptr);
    Capture(ZORVO_INVENTORY_PNG_DIR "/inventory-pin-popup.png");
}

TEST_F(InventoryWindow, TheLanesBallInTheShellsOfThreeBalls)
{
    // The lane alone: the lobby's canvases step aside.
    for (const char* name : {"Canvas", "BackgroundCanvas"})
        if (SceneObject* o = host->GetRuntime().FindObject(name))
            o->SetActive(false);
    // Equipped before training starts, because the lane takes its ball from the first slot.
    // SetUp's inventory lacks 10203, so it is added as well.
    data->profile.invenBowl.m_arrEquipID = {10203, 10002};
    data->profile.invenBowl.AddBowl({10203, 1, 1, 1});
    ZorvoGameMaster* master = MatchLobby::StartTraining();
    ZorvoLaneMaster* lane = master->arrayGM[0].Get();
    // Steps frames until the lane is ready for control, giving up after 1200 frames, or 20 seconds
    // at 60 per second.
    ASSERT_TRUE(RunUntil([&] { return lane->GetState() == ZorvoLaneMaster::State::CONTROL_READY; }, 1200));
    Run(10);
    ZorvoBall* ball = lane->scriptBall.Get();
    ASSERT_NE(ball, nullptr);
    // The training bowls with the first slot's ball, in its own shell.
    EXPECT_EQ(ball->m_objMesh.Get()->GetComponent<render::MeshRenderer>()->GetSharedMaterial(),
              ZorvoLaneLook::BallMaterial("ball_10203"));
    // The first id is the ball already on the lane; the other two are not in the inventory, as the
    // ball is dressed straight from the id. Comparing material pointers works because BallMaterial
    // returns the same object for a repeated name.
    for (const int id : {10203, 10502, 10801})
    {
        ball->ApplyBowlStat(id, true);
        Run(2);
        const render::MeshRenderer* renderer = ball->m_objMesh.Get()->GetComponent<render::MeshRenderer>();
        EXPECT_EQ(renderer->GetSharedMaterial(), ZorvoLaneLook::BallMaterial("ball_" + std::to_string(id)));
        Capture(std::string(ZORVO_INVENTORY_PNG_DIR) + "/inventory-lane-ball-" + std::to_string(id) + ".png");
    }
}
} // namespace
