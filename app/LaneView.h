#pragma once
// What `zorvo` shows today: the first alley through the game host, seen from behind the bowler in
// the portrait frame, with a panel at the top (the title and the ROLL button). A click on ROLL
// racks the pins again and rolls a ball into the pocket on the game's own physical lane. The
// picture modes and the window test show the same view.
//
// The panel's rects are published in canvas units of the 1080 x 1920 reference (origin top left,
// y down), so the window test knows where to look in any frame.

#include "engine/render/RenderTypes.h"

#include <glm/vec2.hpp>

namespace zorvo
{
class GameHost;
class SceneObject;
} // namespace zorvo

namespace zorvo::app
{
class LaneView
{
public:
    // Loads the first alley in the host and builds the panel over it.
    explicit LaneView(GameHost& host);

    // Rolls the next ball (what a click on ROLL does): the rack is set again first.
    void Roll();
    int RollCount() const;
    SceneObject* GetRollButton() const { return m_button; }

    // Placement in reference canvas units (top-left origin, y down): x, y, width, height.
    struct Box
    {
        float x, y, w, h;
    };
    static constexpr glm::vec2 kReference{1080.0f, 1920.0f};
    static constexpr Box kPanel{60.0f, 70.0f, 960.0f, 300.0f};
    static constexpr Box kButton{700.0f, 230.0f, 280.0f, 110.0f}; // inside the panel, canvas units
    static render::Color PanelColor() { return render::Rgba8(0x17203BFF); }
    static render::Color ButtonColor() { return render::Rgba8(0xF26B21FF); }

private:
    GameHost& m_host;
    SceneObject* m_lane = nullptr;
    SceneObject* m_button = nullptr;
    class Roller* m_roller = nullptr;
};
} // namespace zorvo::app
