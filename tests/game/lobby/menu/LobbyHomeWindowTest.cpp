// The lobby's home screen as a player sees it, drawn by the GL renderer under the virtual display
// and written as PNGs: the home with its title bar, centre block and bottom menu; the panel of
// each menu item, reached by taps through the host's pointer path; a toast at the centre and one
// at the top. The start slot holds stand-ins for the lobby's start buttons.

#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestDriver.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/ScreenKit.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/core/ui/appear/UIAppearCtrl_Lobby.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoTableManager.h"
#include "game/host/GameHost.h"
#include "game/lobby/menu/LobbyHomeScreen.h"
#include "game/lobby/menu/MainMenuMgr.h"
#include "tests/support/WindowCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace zorvo;

// Builds the lobby's home from the parts LobbyHomeScreen makes and walks through it in a hosted
// window, checking widget state and sampled colours while writing a PNG at each stop. SetUp fills
// a profile, builds title bar, home and menu, and starts their appearance by hand. After that each
// step sends input or broadcasts an event, runs frames until the delays and clips have played, and
// only then looks at the result. Widgets are found by path, so the object names given while
// building are part of what the test relies on.
constexpr float kTolerance = 0.08f;

class LobbyHomeWindow : public test::HostWindowTest
{
protected:
    void SetUp() override
    {
        HostWindowTest::SetUp();
        OpenHost();
        // The tables are loaded and the profile is filled before any screen is built, so the title
        // bar has its values from the start.
        SceneObject* tablesObject = SceneObject::Create("Tables");
        tablesObject->AddComponent<ZorvoTableManager>()->LoadAll();
        data = SceneObject::Create("NetData")->AddComponent<ZorvoNetData>();
        data->profile.name = "Mira";
        data->profile.level = 7;
        data->profile.exp = 124;
        data->profile.coin(12450);
        data->profile.gold(380);
        data->profile.star(46);

        SceneObject* back = MakeCanvas("BackgroundCanvas", -10);
        auto* bg = kit::Widget(*back, "BG_Home", kit::Place::Fill())->AddComponent<ui::Image>();
        bg->SetSprite("020.texture/090.UI/BG_Home");
        canvas = MakeCanvas("Canvas", 0);
        title = LobbyHomeScreen::BuildTitleBar(*canvas);
        // The home has to exist before the menu: BuildBottomMenu takes it as an argument, and the
        // start buttons go into its startSlot.
        home = LobbyHomeScreen::BuildHome(*canvas);
        // Stand-ins for the lobby's start buttons.
        kit::MakeButton(*home.startSlot, "Match", "1 VS 1", kit::ButtonRole::Primary,
                        kit::Place::Top({640, 170}, 0));
        kit::MakeButton(*home.startSlot, "Play", "PLAY", kit::ButtonRole::Secondary,
                        kit::Place::Top({640, 116}, 196));
        kit::MakeButton(*home.startSlot, "Training", "TRAINING", kit::ButtonRole::Secondary,
                        kit::Place::Top({640, 116}, 322));
        menu = LobbyHomeScreen::BuildBottomMenu(*canvas, home);
        LobbyHomeScreen::BuildToasts();
        // What the lobby's manager does when it shows its home.
        title->Appear();
        menu->Appear();
        home.main->Appear();
        // 120 frames, so that the first capture shows the screen at rest and not halfway through
        // appearing.
        RunSeconds(2.0f);
    }
    // The name becomes the first part of every path looked up under this canvas, such as
    // "Canvas/TitleBar/Content/Coin/Amount". The background's order of -10 puts it behind the main
    // canvas at 0.
    static SceneObject* MakeCanvas(const char* name, int order)
    {
        SceneObject* o = SceneObject::Create(name);
        o->AddComponent<ui::CanvasScaler>();
        o->AddComponent<ui::Canvas>()->SetSortingOrder(order);
        return o;
    }
    // Counts 60 frames to the second and cuts off any fraction of a frame: 2.2 s gives 132 frames.
    void RunSeconds(float s) { Run(int(s * 60.0f)); }
    // A tap at the widget's centre through the scripted input, the UI's pointer source and its hit test.
    void Tap(const std::string& path)
    {
        ui::UITestDriver driver(host->GetUi());
        SceneObject* widget = driver.Find(path);
        // A fatal assertion leaves only Tap, not the test that called it, so after a missing
        // widget the caller still goes on to its own checks.
        ASSERT_NE(widget, nullptr) << path;
        // The tap is booked for the next frame, since the current one has already been counted;
        // the three frames run afterwards let it be delivered and handled.
        const uint64_t next = host->GetRuntime().GetClock().GetFrameCount() + 1;
        host->GetScriptedInput()->Tap(next, driver.ScreenCenter(*widget));
        Run(3);
    }
    render::Color Pixel(const render::Image& image, const std::string& path, glm::vec2 offset = {})
    {
        ui::UITestDriver driver(host->GetUi());
        SceneObject* widget = driver.Find(path);
        // A missing widget gives a zero colour, so the comparison that follows decides the outcome
        // without a null being dereferenced.
        return widget ? test::PixelAt(image, driver.ScreenCenter(*widget) + offset) : render::Color(0.0f);
    }
    bool Shows(const char* path)
    {
        SceneObject* o = ui::UITestDriver(host->GetUi()).Find(path);
        // False both for a widget that does not exist and for one that is switched off itself or
        // through a parent. It says nothing of where the widget stands or how opaque it is.
        return o && o->ActiveInHierarchy();
    }

    ZorvoNetData* data = nullptr;
    SceneObject* canvas = nullptr;
    UIAppearCtrl* title = nullptr;
    LobbyHomeScreen::Home home;
    UIAppearCtrl* menu = nullptr;
};

TEST_F(LobbyHomeWindow, TheHomeEachMenuPanelAndTheToasts)
{
    const kit::UiTheme& theme = kit::Theme();
    Capture(ZORVO_LOBBY_PNG_DIR "/lobby-home.png");
    std::optional<render::Image> image = host->GetRenderer().Capture();
    ASSERT_TRUE(image);
    const std::string bar = "Canvas/BottomMenu/Content/Bar/";
    // Left of the chosen icon's middle, clear of its glyph.
    const glm::vec2 besideIcon(-55.0f, 0.0f);
    EXPECT_TRUE(test::ColorNear(Pixel(*image, bar + "SelectBG", besideIcon), theme.primary, kTolerance))
        << "the home item stands on the selection background";
    // The coin count of 12450 from SetUp must come out with a thousands separator.
    EXPECT_EQ(ui::UITestDriver(host->GetUi())
                  .Find("Canvas/TitleBar/Content/Coin/Amount")
                  ->GetComponent<ui::Text>()
                  ->GetText(),
              "12,450");
    EXPECT_TRUE(Shows("Canvas/Showcase/Content/Ball"));

    // The item is both the widget's name under the bar and the label in failure messages. HOME
    // comes last so that the walk also covers the way back from another panel.
    const struct
    {
        const char* item;
        const char* panel;
        const char* png;
    } walk[] = {
        {"BALLS", "Canvas/MenuPanels/InventoryBall/Content", ZORVO_LOBBY_PNG_DIR "/lobby-menu-balls.png"},
        {"TUNE", "Canvas/MenuPanels/InventoryTune/Content", ZORVO_LOBBY_PNG_DIR "/lobby-menu-tune.png"},
        {"PINS", "Canvas/MenuPanels/InventoryPin/Content", ZORVO_LOBBY_PNG_DIR "/lobby-menu-pins.png"},
        {"SHOP", "Canvas/MenuPanels/Shop/Content", ZORVO_LOBBY_PNG_DIR "/lobby-menu-shop.png"},
        {"HOME", "Canvas/Main/Content", ZORVO_LOBBY_PNG_DIR "/lobby-menu-home-again.png"},
    };
    const std::string showcase = "Canvas/Showcase/Content";
    for (const auto& step : walk)
    {
        Tap(bar + step.item);
        // Longer than the slowest change MainMenuTest measures, where home shows 1 s after the
        // click and the showcase 1 s after that.
        RunSeconds(2.2f);
        EXPECT_TRUE(Shows(step.panel)) << step.item;
        for (const auto& other : walk)
            if (std::string(other.panel) != step.panel)
            {
                EXPECT_FALSE(Shows(other.panel)) << step.item << " hides " << other.item;
            }
        EXPECT_EQ(Shows(showcase.c_str()), std::string(step.item) == "HOME")
            << step.item << ": the showcase ball";
        Capture(step.png);
        // The pixels are read from a new image at each stop; the one taken before the tap would
        // still show the previous selection.
        image = host->GetRenderer().Capture();
        ASSERT_TRUE(image);
        EXPECT_TRUE(test::ColorNear(Pixel(*image, bar + step.item, besideIcon), theme.primary, kTolerance))
            << step.item << ": its icon stands on the selection background";
    }

    // A toast at the centre and one at the top (the second shows 3 s after the first).
    WyEventListener::Broadcast("EVENT_UI_SHOW_NOTI", {eCENTER_NOTI::HAS_BEEN_COPIED, eNOTI_POSITION::CENTER});
    RunSeconds(1.0f);
    Capture(ZORVO_LOBBY_PNG_DIR "/lobby-toast-center.png");
    EXPECT_TRUE(Shows("080.canvas_Noti/Noti_Center/Content"));
    WyEventListener::Broadcast("EVENT_UI_SHOW_NOTI_WITH_ARG",
                               {eCENTER_NOTI::VICTORY_PACKAGE_CONDITION, eNOTI_POSITION::TOP, 2});
    // Together with the second before it this makes 3.6 s since the first toast, so the second
    // one, due at 3 s, has been up for about 0.6 s.
    RunSeconds(2.6f);
    Capture(ZORVO_LOBBY_PNG_DIR "/lobby-toast-top.png");
    EXPECT_TRUE(Shows("080.canvas_Noti/Noti_Top/Content"));
    RunSeconds(4.0f);
    // Stricter than Shows: the toast's object must be gone, not merely switched off.
    EXPECT_EQ(ui::UITestDriver(host->GetUi()).Find("080.canvas_Noti/Noti_Center"), nullptr)
        << "a toast goes once it has disappeared";
}
} // namespace
