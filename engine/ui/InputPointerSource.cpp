/*
 * Passes the current input state to the UI system, pointers first, then wheel, text and keys. Text
 * goes ahead of Return, so characters that arrive in the same poll are handed over before the edit
 * is ended.
 */
#include "engine/ui/InputPointerSource.h"

#include "engine/input/Input.h"

namespace zorvo::ui
{
void InputPointerSource::Poll(UiSystem& ui)
{
    for (int i = 0; i < m_input.GetTouchCount(); ++i)
    {
        const input::Touch& t = m_input.GetTouch(i);
        PointerSample s{t.fingerId, t.position, PointerPhase::Move};
        switch (t.phase)
        {
        case input::TouchPhase::Began:
            s.phase = PointerPhase::Down;
            break;
        case input::TouchPhase::Moved:
            s.phase = PointerPhase::Move;
            break;
        case input::TouchPhase::Stationary:
            // Skips the HandlePointer call after the switch; a break would send the Move that s
            // starts with.
            continue;
        case input::TouchPhase::Ended:
            s.phase = PointerPhase::Up;
            break;
        case input::TouchPhase::Canceled:
            s.phase = PointerPhase::Cancel;
            break;
        }
        ui.HandlePointer(s);
    }
    if (m_input.GetTouchCount() == 0 && m_input.IsMouseHoverMoved())
        ui.HandlePointer(PointerSample{0, m_input.GetMousePosition(), PointerPhase::Hover});
    // Aims the scroll at the first touch while there is one, else at the mouse; a zero delta sends
    // nothing.
    if (const glm::vec2 wheel = m_input.GetScrollDelta(); wheel != glm::vec2(0.0f))
        ui.HandleScroll(
            m_input.GetTouchCount() > 0 ? m_input.GetTouch(0).position : m_input.GetMousePosition(), wheel);
    if (!m_input.GetText().empty())
        ui.HandleText(m_input.GetText());
    if (m_input.GetKeyRepeat(input::Key::Backspace))
        ui.HandleKey(UiKey::Backspace);
    if (m_input.GetKeyDown(input::Key::Return))
        ui.HandleKey(UiKey::Return);
}

void InputPointerSource::OnTextInputChanged(bool active)
{
    m_input.SetTextInputActive(active);
}
} // namespace zorvo::ui
