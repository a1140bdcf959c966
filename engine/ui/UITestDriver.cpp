/*
 * Turns widget names into presses, moves and releases fed to the UI system's pointer handling.
 * Find resolves the name, then ScreenCenter refreshes the layout and gives the point that clicks,
 * drags and reach checks use. Each gesture sends its whole sequence from Down to Up under one
 * pointer id before it returns.
 */
#include "engine/ui/UITestDriver.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace zorvo::ui
{
namespace
{
constexpr int kDriverPointer = 99; // apart from the mouse and real fingers
} // namespace

SceneObject* UITestDriver::Find(std::string_view nameOrPath) const
{
    if (nameOrPath.find('/') != std::string_view::npos)
        return Runtime::Current().FindObject(nameOrPath);
    // The first canvas in draw order with a match wins, so use a path when a name occurs twice.
    for (Canvas* canvas : Canvas::GetDrawOrder())
    {
        SceneObject& root = canvas->GetSceneObject();
        if (root.GetName() == nameOrPath)
            return &root;
        if (SceneObject* o = root.FindDeep(nameOrPath))
            return o;
    }
    return nullptr;
}

glm::vec2 UITestDriver::ScreenCenter(SceneObject& widget) const
{
    m_ui.UpdateLayout();
    const RectTransform* rt = widget.GetComponent<RectTransform>();
    return rt ? rt->LocalToScreen(rt->GetRect().Center()) : glm::vec2(0.0f);
}

bool UITestDriver::IsReachable(SceneObject& widget) const
{
    if (!widget.ActiveInHierarchy())
        return false;
    const glm::vec2 p = ScreenCenter(widget);
    const SceneObject* hit = m_ui.Raycast(p);
    // A hit on a child, such as a button's label, counts as the widget.
    return hit && (hit == &widget || hit->IsChildOf(widget));
}

bool UITestDriver::Click(std::string_view nameOrPath)
{
    SceneObject* o = Find(nameOrPath);
    return o && Click(*o);
}

bool UITestDriver::Click(SceneObject& widget)
{
    // Asked before the press, since a click handler may hide or cover the widget. A covered but
    // active widget is still clicked at, though the result is false.
    const bool reachable = IsReachable(widget);
    if (widget.ActiveInHierarchy())
        ClickAt(ScreenCenter(widget));
    return reachable;
}

void UITestDriver::ClickAt(glm::vec2 screen)
{
    m_ui.UpdateLayout();
    m_ui.HandlePointer({kDriverPointer, screen, PointerPhase::Down});
    m_ui.HandlePointer({kDriverPointer, screen, PointerPhase::Up});
}

bool UITestDriver::Drag(std::string_view nameOrPath, glm::vec2 delta, int steps,
                        const std::function<void()>& betweenSteps)
{
    SceneObject* o = Find(nameOrPath);
    if (!o || !o->ActiveInHierarchy())
        return false;
    const glm::vec2 from = ScreenCenter(*o);
    DragAt(from, from + delta, steps, betweenSteps);
    return true;
}

void UITestDriver::DragAt(glm::vec2 from, glm::vec2 to, int steps, const std::function<void()>& betweenSteps)
{
    m_ui.UpdateLayout();
    m_ui.HandlePointer({kDriverPointer, from, PointerPhase::Down});
    steps = steps < 1 ? 1 : steps;
    for (int i = 1; i <= steps; ++i)
    {
        // Counting from 1 makes the last move land on the target: 5 steps give 0.2, 0.4, 0.6, 0.8
        // and 1.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        m_ui.HandlePointer({kDriverPointer, from + (to - from) * t, PointerPhase::Move});
        if (betweenSteps)
            betweenSteps();
        // The callback may have moved or resized widgets, so the layout is renewed before the next
        // pointer event.
        m_ui.UpdateLayout();
    }
    m_ui.HandlePointer({kDriverPointer, to, PointerPhase::Up});
}

void UITestDriver::Type(std::string_view utf8)
{
    m_ui.HandleText(utf8);
}
} // namespace zorvo::ui
