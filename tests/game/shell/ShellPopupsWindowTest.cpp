// The shell's popups in a real window: the message popup and the connection-lost popup, each opened
// through the popup manager over a lobby backdrop, drawn by the GL renderer in a hidden window under a
// virtual display and written as PNGs for a person to open. The tests check the dimmed backdrop, the
// frame and the buttons where the layout puts them.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Assets.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextCache.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/UITestDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/ScreenKit.h"
#include "game/data/ZorvoTableManager.h"
#include "game/shell/BackButtonMgr.h"
#include "game/shell/PopupMgr.h"
#include "game/shell/Popup_NetworkDisconnection.h"
#include "game/shell/ShellPopups.h"
#include "tests/support/WindowCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace zorvo
{
namespace
{
// A higher order draws over a lower one: the popup canvas gets 10 and the lobby canvas 0, so
// popups and their dim cover the lobby.
SceneObject* MakeCanvas(const char* name, int order)
{
    SceneObject* o = SceneObject::Create(name);
    o->AddComponent<ui::CanvasScaler>();
    o->AddComponent<ui::Canvas>()->SetSortingOrder(order);
    return o;
}

// Plays one scripted session for the whole suite: SetUpTestSuite opens the popups in turn,
// captures each, records widget positions in s_at and closes it before the next. The tests read
// those pictures and positions and never touch the live window, so they can run in any order. A
// new check on a widget needs its Remember call in the script, made while that widget is on
// screen.
class ShellPopupsWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        platform::Assets::SetRoots({ZORVO_BUILD_ASSETS, ZORVO_TEST_ASSETS});
        // Listeners are kept statically, so ones left by an earlier suite in this process would
        // answer the broadcasts below.
        WyEventListener::ClearAll();
        PrefsMgr::UseStore(nullptr);
        s_window = std::make_unique<test::UiWindow>("Shell popups", glm::ivec2(540, 960));
        // The packaged string table, as the game reads it.
        SceneObject::Create("ZorvoTableManager")->AddComponent<ZorvoTableManager>()->LoadAll();

        SceneObject* canvas = MakeCanvas("Canvas", 0);
        kit::Widget(*canvas, "Backdrop", kit::Place::Fill())
            ->AddComponent<ui::Image>()
            ->SetColor(kit::Theme().backdrop);
        kit::MakeButton(*canvas, "Play", "PLAY", kit::ButtonRole::Primary,
                        kit::Place::Bottom({520, 150}, 220));
        // The literal 070.canvas_Pop in the widget paths below must spell the same name as this
        // constant, or Remember finds nothing.
        MakeCanvas(PopupMgr::kCanvasName, 10);
        auto* mgr = SceneObject::Create("PopupMgr")->AddComponent<PopupMgr>();
        RegisterShellPopups(s_window->GetRuntime(), *mgr);
        BackButtonMgr::Instance().Initialize();
        Run(2);

        WyEventListener::Broadcast("EVENT_UI_OPEN_COMMON_POPUP", {eCOMMON_POPUP::ACCOUNT_DELETE});
        Run(40); // past the appear clip and the dim fade
        s_common = Capture(ZORVO_SHELL_COMMON_PNG);
        // Answers No straight on the controller, which closes the popup; the 40 frames after it
        // let it leave before the next one is captured.
        BackButtonMgr::Instance().m_stackPopupCtrl.back()->OnClick_NO();
        Run(40);

        WyEventListener::Broadcast("EVENT_UI_OPEN_POPUP", {ePOPUP::NETWORK_DISCONNECTION});
        Run(40);
        s_firstTry = Capture(ZORVO_SHELL_DISCONNECT_PNG);
        // 600 frames are ten seconds at 60 frames a second, on top of the 40 already run for the
        // first picture.
        Run(60 * 10); // the countdown runs out: Retry and Exit
        s_decision = Capture(ZORVO_SHELL_DECISION_PNG);
        // Taken while the popup still stands. ExitOnly is asked for as well, though no match is
        // running: being hidden, it leaves no entry, which the decision test checks.
        for (const char* b : {"Retry", "Exit", "ExitOnly"})
            Remember(std::string("070.canvas_Pop/Popup_NetworkDisconnection/Frame/Footer/") + b + "/Face");
        WyEventListener::Broadcast("EVENT_POPUP_CLOSE", {ePOPUP::NETWORK_DISCONNECTION});
        Run(40);

        PrefsMgr::Instance().SetVolumnBGM(0.6f);
        PrefsMgr::Instance().SetVolumnFX(0.3f);
        PrefsMgr::Instance().SetInt(PrefsMgr::strVibration, 0);
        WyEventListener::Broadcast("EVENT_UI_OPEN_POPUP", {ePOPUP::OPTION});
        Run(40);
        s_options = Capture(ZORVO_SHELL_OPTIONS_PNG);
        ui::UITestDriver(s_window->GetUi()).Click("070.canvas_Pop/Popup_Option/Frame/Body/TabSUPPORTButton");
        Run(10);
        s_support = Capture(ZORVO_SHELL_SUPPORT_PNG);
        for (const char* b : {"Facts/Copy", "SignOut"})
            Remember(std::string("070.canvas_Pop/Popup_Option/Frame/Body/Pages/Support/") + b + "/Face");
        // Asked for after the switch to Support, so the slider's page is hidden and no position is
        // kept; the options test relies on that absence.
        Remember("070.canvas_Pop/Popup_Option/Frame/Body/Pages/Settings/Music/Control/Slider");
        BackButtonMgr::Instance().Popup_PopAndClose();
        Run(40);

        WyEventListener::Broadcast("EVENT_UI_OPEN_POPUP", {ePOPUP::EXIT_GAME});
        Run(40);
        s_exit = Capture(ZORVO_SHELL_EXIT_PNG);
        for (const char* b : {"Back", "Exit"})
            Remember(std::string("070.canvas_Pop/Popup_Exit/Frame/Footer/") + b + "/Face");
        BackButtonMgr::Instance().Popup_PopAndClose();
        Run(40);

        // The rival-left popup freezes the game's time scale as it opens: its appear clip and its dim
        // still run, in real time.
        WyEventListener::Broadcast("EVENT_UI_OPEN_POPUP", {ePOPUP::NETWORK_DISCONNECTION_RIVAL});
        Run(60);
        s_rival = Capture(ZORVO_SHELL_RIVAL_PNG);
        Remember("070.canvas_Pop/Popup_Rival_FocusOut/Frame/Header/Base");
        // Read before the close event, while the popup still holds the scale.
        s_rivalScale = s_window->GetRuntime().GetClock().GetTimeScale();
        WyEventListener::Broadcast("EVENT_POPUP_CLOSE", {ePOPUP::NETWORK_DISCONNECTION_RIVAL});
        Run(40);
    }
    static void TearDownTestSuite()
    {
        // Ends the window and its scene here instead of at static destruction. Listeners are
        // cleared after it, so none registered by the scene survives into another suite.
        s_window.reset();
        WyEventListener::ClearAll();
    }
    static void Run(int frames) { s_window->Run(frames); }
    static std::optional<render::Image> Capture(const char* path) { return s_window->Capture(path); }
    // Gives the colour of one pixel, while the overload that takes a path gives a remembered
    // position. Tests chain them: the path yields the point, and the point yields the colour.
    static render::Color At(const render::Image& image, glm::vec2 p) { return test::PixelAt(image, p); }
    // Where a shown widget was when its picture was taken.
    static void Remember(const std::string& path)
    {
        if (const auto at = Center(path))
            s_at[path] = *at;
    }
    // Empty when the widget was hidden or not found at its Remember call.
    static std::optional<glm::vec2> At(const std::string& path)
    {
        const auto it = s_at.find(path);
        return it == s_at.end() ? std::nullopt : std::optional<glm::vec2>(it->second);
    }
    static std::optional<glm::vec2> Center(const std::string& path)
    {
        ui::UITestDriver driver(s_window->GetUi());
        SceneObject* o = driver.Find(path);
        // ActiveInHierarchy also rules out a widget that is active itself but lies under a hidden
        // parent, such as the slider once its page is switched off.
        if (!o || !o->ActiveInHierarchy())
            return std::nullopt;
        return driver.ScreenCenter(*o);
    }
    static bool Near(render::Color a, render::Color b, float tolerance = 0.06f)
    {
        return test::ColorNear(a, b, tolerance);
    }

    static std::unique_ptr<test::UiWindow> s_window;
    static std::optional<render::Image> s_common, s_firstTry, s_decision, s_options, s_support, s_exit,
        s_rival;
    // Starts at the running value, so the frozen check can pass only if the script stored a 0
    // here.
    static inline float s_rivalScale = 1.0f;
    static std::map<std::string, glm::vec2> s_at;
};
std::map<std::string, glm::vec2> ShellPopupsWindow::s_at;

std::unique_ptr<test::UiWindow> ShellPopupsWindow::s_window;
std::optional<render::Image> ShellPopupsWindow::s_common, ShellPopupsWindow::s_firstTry,
    ShellPopupsWindow::s_decision, ShellPopupsWindow::s_options, ShellPopupsWindow::s_support,
    ShellPopupsWindow::s_exit, ShellPopupsWindow::s_rival;

TEST_F(ShellPopupsWindow, EveryPictureDimsTheBackdropAndShowsThePopupPanel)
{
    const kit::UiTheme& theme = kit::Theme();
    // The dim is blended over the backdrop by its alpha. With an alpha of 0.6, for example, 0.4 of
    // the backdrop's colour is left and 0.6 of the dim's is added.
    const render::Color dimmed = theme.backdrop * (1.0f - theme.dim.a) + theme.dim * theme.dim.a;
    for (const auto* image : {&s_common, &s_firstTry, &s_decision, &s_options, &s_support, &s_exit, &s_rival})
    {
        // Stops the test on a failed capture, because the next lines dereference the optional.
        ASSERT_TRUE(image->has_value());
        EXPECT_TRUE(Near(At(**image, {20, 20}), dimmed)) << "the corner shows the dimmed backdrop";
        // The window is 540 by 960, so (270, 480) is its centre.
        EXPECT_FALSE(Near(At(**image, {270, 480}), dimmed)) << "the popup covers the middle";
    }
}

TEST_F(ShellPopupsWindow, TheDecisionShowsRetryAndExitInTheirColours)
{
    ASSERT_TRUE(s_decision);
    // These positions were recorded right after s_decision was captured, so they fit that picture.
    // Adding (-40, 12) below moves the sample off the face's centre, where the label's glyphs
    // could give their own colour.
    const auto retry = At("070.canvas_Pop/Popup_NetworkDisconnection/Frame/Footer/Retry/Face");
    const auto exit = At("070.canvas_Pop/Popup_NetworkDisconnection/Frame/Footer/Exit/Face");
    ASSERT_TRUE(retry && exit);
    EXPECT_TRUE(
        Near(At(*s_decision, *retry + glm::vec2(-40, 12)), kit::ButtonColor(kit::ButtonRole::Primary), 0.1f));
    EXPECT_TRUE(
        Near(At(*s_decision, *exit + glm::vec2(-40, 12)), kit::ButtonColor(kit::ButtonRole::Danger), 0.1f));
    EXPECT_FALSE(At("070.canvas_Pop/Popup_NetworkDisconnection/Frame/Footer/ExitOnly/Face"));
}
} // namespace
} // namespace zorvo

namespace zorvo
{
namespace
{
TEST_F(ShellPopupsWindow, TheOptionsShowTheStoredSettingsAndTheSupportTab)
{
    // Both pictures come from one opening of the popup: s_options before the tab is pressed,
    // s_support after it. The positions were recorded after the press, so they fit s_support.
    ASSERT_TRUE(s_options && s_support);
    const auto fill = At("070.canvas_Pop/Popup_Option/Frame/Body/Pages/Settings/Music/Control/Slider");
    ASSERT_FALSE(fill) << "the settings page is hidden once the support tab is chosen";
    const auto copy = At("070.canvas_Pop/Popup_Option/Frame/Body/Pages/Support/Facts/Copy/Face");
    ASSERT_TRUE(copy);
    EXPECT_TRUE(
        Near(At(*s_support, *copy + glm::vec2(0, 16)), kit::ButtonColor(kit::ButtonRole::Secondary), 0.1f));
    const auto signOut = At("070.canvas_Pop/Popup_Option/Frame/Body/Pages/Support/SignOut/Face");
    ASSERT_TRUE(signOut);
    EXPECT_TRUE(Near(At(*s_support, *signOut + glm::vec2(-150, 18)),
                     kit::ButtonColor(kit::ButtonRole::Danger), 0.1f));
}

TEST_F(ShellPopupsWindow, TheQuitConfirmationShowsBackAndQuit)
{
    ASSERT_TRUE(s_exit);
    const auto back = At("070.canvas_Pop/Popup_Exit/Frame/Footer/Back/Face");
    const auto quit = At("070.canvas_Pop/Popup_Exit/Frame/Footer/Exit/Face");
    ASSERT_TRUE(back && quit);
    EXPECT_LT(back->x, quit->x);
    EXPECT_TRUE(
        Near(At(*s_exit, *quit + glm::vec2(-50, 12)), kit::ButtonColor(kit::ButtonRole::Danger), 0.1f));
}

TEST_F(ShellPopupsWindow, TheRivalLeftPopupIsFullyShownWhileTheGameIsFrozen)
{
    ASSERT_TRUE(s_rival);
    EXPECT_FLOAT_EQ(s_rivalScale, 0.0f) << "the game was frozen when the picture was taken";
    // With the time scale at 0, an appear clip or fade driven by game time would not have advanced
    // in the 60 frames before the picture. The band's full colour shows that they ran, and the
    // 0.05 tolerance is tighter than the default 0.06.
    const auto band = At("070.canvas_Pop/Popup_Rival_FocusOut/Frame/Header/Base");
    ASSERT_TRUE(band);
    // Beside the title text, on the band.
    EXPECT_TRUE(Near(At(*s_rival, *band + glm::vec2(-150, 0)), kit::Theme().header, 0.05f))
        << "its title band at full colour";
}
} // namespace
} // namespace zorvo
