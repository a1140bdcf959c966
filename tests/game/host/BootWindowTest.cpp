// The title as a player sees it, drawn by the GL renderer in a hidden window under a virtual display
// and written as a PNG: the game's name, the loading bar part way with its percentage, the line that
// says what the title waits for, and the version.

#include "engine/core/Runtime.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITestDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/ScreenKit.h"
#include "game/core/ui/UiTheme.h"
#include "game/host/BootScenes.h"
#include "game/host/GameHost.h"
#include "tests/support/WindowCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using namespace zorvo;

// How far a drawn colour may be from the theme's.
constexpr float kTolerance = 0.08f;
using test::PixelAt;

TEST(BootWindow, TheTitleShowsItsBarPartWayAndWhatItWaitsFor)
{
    WyEventListener::ClearAll();
    GameHost host(test::OffscreenHostOptions());
    const auto run = [&](int frames) { test::RunWindowFrames(host, frames); };
    BootScenes::StartBoot();
    run(60 * 3 + 20); // the logo, the fade, the title's first second
    WyEventListener::Broadcast("EVENT_TITLE_LOAD_LOBBY_SCENE");
    for (int i = 0; i < 11; ++i)
        WyEventListener::Broadcast("EVENT_TITLE_LOADING_PROGRESS", {0.04f});
    run(120);
    const std::optional<render::Image> image = test::CapturePng(host.GetRenderer(), ZORVO_BOOT_TITLE_PNG);
    ASSERT_TRUE(image);

    ui::UITestDriver driver(host.GetUi());
    SceneObject* fill = driver.Find("Canvas/Progress/Track/Fill");
    ASSERT_NE(fill, nullptr);
    EXPECT_NEAR(fill->GetComponent<ui::Image>()->GetFillAmount(), 0.49f, 0.01f);
    const glm::vec2 centre = driver.ScreenCenter(*fill);
    const kit::UiTheme& theme = kit::Theme();
    EXPECT_TRUE(test::ColorNear(PixelAt(*image, centre - glm::vec2(60, 0)), theme.primary, kTolerance))
        << "filled left of the middle";
    EXPECT_FALSE(test::ColorNear(PixelAt(*image, centre + glm::vec2(80, 0)), theme.primary, kTolerance))
        << "empty right of it";
    EXPECT_TRUE(test::ColorNear(PixelAt(*image, {20, 20}), theme.backdrop, kTolerance))
        << "the backdrop around";

    // A failed connection: the panel over the title, with Quit and Retry.
    WyEventListener::Broadcast("EVENT_CONNECT_RESULT", {false});
    run(10);
    const std::optional<render::Image> failed =
        test::CapturePng(host.GetRenderer(), ZORVO_BOOT_NO_CONNECTION_PNG);
    ASSERT_TRUE(failed);
    SceneObject* retry = driver.Find("Canvas/NetworkConnectionFailed/Retry/Face");
    ASSERT_NE(retry, nullptr);
    ASSERT_TRUE(retry->ActiveInHierarchy());
    EXPECT_TRUE(test::ColorNear(PixelAt(*failed, driver.ScreenCenter(*retry) + glm::vec2(-50, 14)),
                                kit::ButtonColor(kit::ButtonRole::Primary), kTolerance));
    WyEventListener::ClearAll();
}
} // namespace
