// The gold shop, the purchase sheet and the ad video as a player sees them, drawn by the GL renderer
// under the virtual display and written as PNGs: the SHOP panel with the gold packs (reached by a tap
// on the bottom menu), the gold buy popup, the desktop store's purchase sheet over it after Buy, and
// the rewarded video's overlay in the middle of its countdown.

#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestDriver.h"
#include "game/core/ui/ScreenKit.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/core/ui/appear/UIAppearCtrl_Lobby.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoTableManager.h"
#include "game/host/GameHost.h"
#include "game/lobby/menu/LobbyHomeScreen.h"
#include "game/meta/shop/ShopGoldBuyPopup.h"
#include "game/meta/shop/ShopGoldPacks.h"
#include "game/services/AdVideoOverlay.h"
#include "game/services/AdsRewardMgr.h"
#include "game/services/IAPManager.h"
#include "game/services/PurchaseSheet.h"
#include "game/shell/PopupMgr.h"
#include "game/shell/ShellPopups.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace zorvo;

// How far a captured pixel may stray from the theme's colour and still count as that colour in
// ColorNear.
constexpr float kTolerance = 0.08f;

// Builds one gold pack, with its keys derived from its number and size: GoldRow(2, 330, 4.99f)
// gives store_id 302, name "17012", product_id "zorvo.gold.330" and icon "Inapp_Goldbar2". cash
// and cash_kr get the same price, so 4.99 is expected whichever of them a screen reads.
ZorvoSocket::Store GoldRow(int i, int qty, float price)
{
    ZorvoSocket::Store row;
    row.store_id = 300 + i;
    row.visible = true;
    row.item_type = "GO";
    row.name = std::to_string(17010 + i);
    row.qty = qty;
    row.cash = row.cash_kr = price;
    row.product_id = "zorvo.gold." + std::to_string(qty);
    row.icon = "Inapp_Goldbar" + std::to_string(i);
    return row;
}

// Builds the lobby in a host window: tables and profile data first, then the service settings,
// then the canvases, popups and screens that use them. The test acts mostly through taps and reads
// the result from widgets and pixels.
class StoreWindow : public test::HostWindowTest
{
protected:
    void SetUp() override
    {
        HostWindowTest::SetUp();
        OpenHost();
        SceneObject::Create("Tables")->AddComponent<ZorvoTableManager>()->LoadAll();
        data = SceneObject::Create("NetData")->AddComponent<ZorvoNetData>();
        data->profile.name = "Mira";
        data->profile.gold(380);
        data->profile.coin(12450);
        data->shop.SaveStoreTableInfo({GoldRow(1, 60, 0.99f), GoldRow(2, 330, 4.99f), GoldRow(3, 700, 9.99f),
                                       GoldRow(4, 1500, 19.99f), GoldRow(5, 4000, 49.99f),
                                       GoldRow(6, 8500, 99.99f)},
                                      data->pinShop);
        // These settings are static, so they are set before IAPManager::Instance() is called below
        // and undone in TearDown. The ledger lives in the test's own folder.
        IAPManager::ledgerFile = folder / "pending.json";
        IAPManager::receiptSigner = [](std::string_view id) { return std::string(id) + "|window|mac"; };
        AdsRewardMgr::ResetNetwork();
        AdsRewardMgr::makeNetwork = []
        {
            platform::SimulatedAdSettings settings;
            // Five seconds leave the countdown at 3 when the test looks at it after two.
            settings.videoSeconds = 5.0f;
            settings.showVideo = &AdVideoOverlay::Show;
            return std::make_unique<platform::SimulatedAdNetwork>(std::move(settings));
        };

        SceneObject* back = MakeCanvas("BackgroundCanvas", -10);
        kit::Widget(*back, "BG_Home", kit::Place::Fill())
            ->AddComponent<ui::Image>()
            ->SetSprite("020.texture/090.UI/BG_Home");
        SceneObject* canvas = MakeCanvas("Canvas", 0);
        // The popups get the highest sorting order of the three canvases, -10, 0 and 10, so they
        // draw over the screens. The name has to be kCanvasName, since the test finds the popup's
        // canvas by it.
        MakeCanvas(PopupMgr::kCanvasName, 10);
        auto* popups = SceneObject::Create("PopupMgr")->AddComponent<PopupMgr>();
        RegisterShellPopups(host->GetRuntime(), *popups);
        RegisterShopScreens(host->GetRuntime(), popups);
        UIAppearCtrl* title = LobbyHomeScreen::BuildTitleBar(*canvas);
        LobbyHomeScreen::Home home = LobbyHomeScreen::BuildHome(*canvas);
        UIAppearCtrl* menu = LobbyHomeScreen::BuildBottomMenu(*canvas, home);
        title->Appear();
        menu->Appear();
        home.main->Appear();
        IAPManager::Instance();
        // Leaves time for the screens to appear and the store to start; the test later requires
        // IAPManager to be initialised.
        RunSeconds(2.0f);
    }
    // The statics are emptied so that nothing set here reaches another test. The ad network is
    // reset last, once its factory is cleared and the host is torn down.
    void TearDown() override
    {
        IAPManager::ledgerFile.clear();
        IAPManager::receiptSigner = nullptr;
        AdsRewardMgr::makeNetwork = nullptr;
        HostWindowTest::TearDown();
        AdsRewardMgr::ResetNetwork();
    }
    static SceneObject* MakeCanvas(const char* name, int order)
    {
        SceneObject* o = SceneObject::Create(name);
        o->AddComponent<ui::CanvasScaler>();
        o->AddComponent<ui::Canvas>()->SetSortingOrder(order);
        return o;
    }
    // Counts at 60 frames a second and drops any part of a frame: 0.5 s is 30 frames, 0.01 s is
    // none.
    void RunSeconds(float s) { Run(int(s * 60.0f)); }
    // A tap at the widget's centre through the scripted input and the UI's hit test.
    void Tap(SceneObject& widget)
    {
        ui::UITestDriver driver(host->GetUi());
        // The tap is set for the frame after the current one, which the three frames run below
        // pass through, so callers can check its effect as soon as Tap returns.
        const uint64_t next = host->GetRuntime().GetClock().GetFrameCount() + 1;
        host->GetScriptedInput()->Tap(next, driver.ScreenCenter(widget));
        Run(3);
    }
    void Tap(const std::string& path)
    {
        SceneObject* widget = ui::UITestDriver(host->GetUi()).Find(path);
        // A failed ASSERT leaves only this function, so the calling test goes on after a path that
        // is not found.
        ASSERT_NE(widget, nullptr) << path;
        Tap(*widget);
    }
    render::Color Pixel(const render::Image& image, SceneObject& widget, glm::vec2 offset = {})
    {
        return test::PixelAt(image, ui::UITestDriver(host->GetUi()).ScreenCenter(widget) + offset);
    }
    // A missing widget or one without a Text gives "?", so the comparison fails with a readable
    // value instead of a null access.
    std::string TextOf(SceneObject& root, const char* path)
    {
        SceneObject* o = root.Find(path);
        return o && o->GetComponent<ui::Text>() ? o->GetComponent<ui::Text>()->GetText() : std::string("?");
    }

    const std::filesystem::path folder = test::FreshTestFolder("zorvo-store-window");
    ZorvoNetData* data = nullptr;
};

TEST_F(StoreWindow, TheGoldShopThePurchaseSheetAndTheVideoMidCountdown)
{
    const kit::UiTheme& theme = kit::Theme();
    Tap("Canvas/BottomMenu/Content/Bar/SHOP");
    RunSeconds(2.2f);
    const std::string slots = "Canvas/MenuPanels/Shop/Content/Frame/GoldSlots/";
    // Slots count from 0 and packs from 1, so GoldSlot1 is the second pack: 330 gold for 4.99,
    // store_id 302.
    SceneObject* slot = ui::UITestDriver(host->GetUi()).Find(slots + "GoldSlot1");
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(slot->ActiveInHierarchy());
    EXPECT_EQ(TextOf(*slot, "Qty"), "330");
    EXPECT_EQ(TextOf(*slot, "PriceBand/Price"), "4.99");
    Capture(ZORVO_STORE_PNG_DIR "/store-shop-gold.png");

    Tap(*slot);
    RunSeconds(1.0f);
    ShopGoldBuyPopup* popup = nullptr;
    // The popup is looked for by its component among the canvas's direct children, so its object
    // name does not matter; with several, the last one is taken.
    if (SceneObject* popupCanvas = host->GetRuntime().FindObject(PopupMgr::kCanvasName))
        for (size_t i = 0; i < popupCanvas->GetChildCount(); ++i)
            if (auto* p = popupCanvas->GetChild(i)->GetComponent<ShopGoldBuyPopup>())
                popup = p;
    ASSERT_NE(popup, nullptr) << "the slot opens the gold popup";
    EXPECT_EQ(popup->Row().store_id, 302);
    Capture(ZORVO_STORE_PNG_DIR "/store-gold-popup.png");

    ASSERT_TRUE(IAPManager::Instance().IsInitialized());
    Tap(popup->m_buttonBuy.Get()->GetSceneObject());
    RunSeconds(0.5f);
    PurchaseSheet* sheet = PurchaseSheet::Current();
    ASSERT_NE(sheet, nullptr) << "Buy opens the store's sheet";
    EXPECT_EQ(TextOf(sheet->GetSceneObject(), "Card/Price"), "4.99");
    Capture(ZORVO_STORE_PNG_DIR "/store-purchase-sheet.png");
    // This capture is kept in memory so that single pixels can be read from it.
    std::optional<render::Image> image = host->GetRenderer().Capture();
    ASSERT_TRUE(image);
    EXPECT_TRUE(test::ColorNear(Pixel(*image, *sheet->GetSceneObject().Find("Card/Buy/Face")),
                                kit::ButtonColor(kit::ButtonRole::Positive), kTolerance));
    EXPECT_TRUE(test::ColorNear(Pixel(*image, *sheet->GetSceneObject().Find("Card/Band"), {-230.0f, 0.0f}),
                                theme.header, kTolerance))
        << "the sheet lies over the popup";
    Tap(*sheet->GetSceneObject().Find("Card/Cancel"));
    EXPECT_EQ(PurchaseSheet::Current(), nullptr);
    EXPECT_TRUE(popup->m_buttonBuy.Get()->IsInteractable()) << "a cancel frees the buy button";

    AdsRewardMgr& ads = AdsRewardMgr::Instance();
    RunSeconds(0.1f);
    ads.ShowAds(eAD_PLACEMENT::FreeBox);
    RunSeconds(2.0f);
    AdVideoOverlay* overlay = AdVideoOverlay::Current();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(TextOf(overlay->GetSceneObject(), "Screen/Countdown"), "3");
    Capture(ZORVO_STORE_PNG_DIR "/store-video-overlay.png");
    // About three of the five seconds are still to run, so the overlay must go because of the tap
    // and not because the video ended.
    Tap(*overlay->GetSceneObject().FindChild("Close"));
    EXPECT_EQ(AdVideoOverlay::Current(), nullptr) << "closed early";
}
} // namespace
