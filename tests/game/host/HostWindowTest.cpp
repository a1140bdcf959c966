// A click in a real window (SDL's mouse events, under Xvfb) reaches a button through the host's
// wiring: SDL input, the portrait frame, the UI's pointer source. At the portrait size and in a
// landscape window, where the same button sits in the letterboxed frame and the bars beside it
// take no clicks.

#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/WyEventListener.h"
#include "game/host/GameHost.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{
using namespace zorvo;

// A left-button press and release at a point of the window in SDL's coordinates (top left, y down).
void Click(render::Window& window, glm::ivec2 at)
{
    for (const Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)})
    {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = SDL_GetWindowID(window.Handle());
        event.button.which = 0;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = at.x;
        event.button.y = at.y;
        SDL_PushEvent(&event);
    }
}

TEST(HostWindow, AClickInTheWindowReachesTheButtonAndTheBarsTakeNone)
{
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1280, 720)})
    {
        WyEventListener::ClearAll();
        GameHost host(GameHostOptions{.display = GameHostOptions::Display::Window,
                                      .windowSize = size,
                                      .resizable = false,
                                      .vsync = false,
                                      .silent = true});
        ASSERT_NE(host.GetWindow(), nullptr);
        // A button of a quarter of the reference frame, at its bottom-left quarter.
        SceneObject* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<ui::CanvasScaler>();
        canvas->AddComponent<ui::Canvas>();
        SceneObject* button = ui::CreateWidget("Button", canvas);
        ui::RectOf(*button).SetAnchors(glm::vec2(0.0f), glm::vec2(0.5f));
        ui::RectOf(*button).SetSizeDelta(glm::vec2(0.0f));
        button->AddComponent<ui::Image>();
        int clicks = 0;
        button->AddComponent<ui::Button>()->onClick.AddListener([&] { ++clicks; });
        host.RunFrames(2, 0.016);

        int w = 0;
        int h = 0;
        SDL_GetWindowSize(host.GetWindow()->Handle(), &w, &h);
        const glm::vec2 perPoint =
            glm::vec2(host.GetWindow()->DrawableSize()) / glm::vec2(float(w), float(h));
        const ui::Rect frame = host.GetFrameRect(); // drawable pixels, y up
        // SDL coordinates of a point given as fractions of the frame (from its bottom left).
        const auto inFrame = [&](float fx, float fy)
        {
            const glm::vec2 drawable(frame.min.x + fx * frame.Width(), frame.min.y + fy * frame.Height());
            return glm::ivec2(int(drawable.x / perPoint.x),
                              int((float(h) * perPoint.y - drawable.y) / perPoint.y));
        };
        Click(*host.GetWindow(), inFrame(0.25f, 0.25f)); // on the button
        host.RunFrames(3, 0.016);
        EXPECT_EQ(clicks, 1) << size.x << "x" << size.y;
        Click(*host.GetWindow(), inFrame(0.75f, 0.25f)); // beside it
        host.RunFrames(3, 0.016);
        EXPECT_EQ(clicks, 1) << size.x << "x" << size.y << ": off the button";
        if (frame.min.x > 2.0f)
        {
            Click(*host.GetWindow(), glm::ivec2(2, int(h * 0.9f))); // the left bar, level with the button
            host.RunFrames(3, 0.016);
            EXPECT_EQ(clicks, 1) << size.x << "x" << size.y << ": in the bar";
        }
    }
}
} // namespace
