#pragma once
// Finds widgets and operates them through the real pointer path, without a window: for tests and
// for scripted runs. A click presses and releases at the widget's centre, so whatever lies on top
// (a popup, a dimming panel) gets it instead, as it would for a player.
//
// Names: a plain name is searched depth first through every enabled canvas (inactive objects
// included, so hidden panels can be found and checked); a path with '/' is looked up from the
// roots of the loaded scenes ("Canvas/Panel/OK"). Main thread only.

#include <functional>
#include <glm/vec2.hpp>
#include <string_view>

namespace zorvo
{
class SceneObject;
}

namespace zorvo::ui
{
class UiSystem;

class UITestDriver
{
public:
    explicit UITestDriver(UiSystem& ui) : m_ui(ui) {}

    SceneObject* Find(std::string_view nameOrPath) const;
    // The widget's centre in screen points (frame pixels), after a layout pass.
    glm::vec2 ScreenCenter(SceneObject& widget) const;
    // The topmost target at the widget's centre is the widget or inside it (nothing covers it).
    bool IsReachable(SceneObject& widget) const;

    // Press and release at the widget's centre. Returns whether the press landed on the widget
    // (or inside it); false also when it is missing or inactive.
    bool Click(std::string_view nameOrPath);
    bool Click(SceneObject& widget);
    void ClickAt(glm::vec2 screen);
    // Presses at the widget's centre, moves by delta screen points in `steps` moves and releases.
    // betweenSteps (for example one frame of the runtime) runs after each move.
    bool Drag(std::string_view nameOrPath, glm::vec2 delta, int steps = 5,
              const std::function<void()>& betweenSteps = {});
    void DragAt(glm::vec2 from, glm::vec2 to, int steps = 5, const std::function<void()>& betweenSteps = {});
    // Types into the focused field.
    void Type(std::string_view utf8);

private:
    UiSystem& m_ui;
};
} // namespace zorvo::ui
