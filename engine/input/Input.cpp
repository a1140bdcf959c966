#include "engine/input/Input.h"

#include <algorithm>
#include <cassert>

namespace zorvo::input
{
namespace
{
Input* g_current = nullptr;

bool IsOver(TouchPhase phase)
{
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}
} // namespace

Input::Input()
{
    assert(!g_current && "one Input at a time");
    g_current = this;
}

Input::~Input()
{
    if (g_current == this)
        g_current = nullptr;
}

Input* Input::Current()
{
    return g_current;
}

void Input::SetSource(InputSource* source)
{
    m_source = source;
    if (m_source)
        m_source->OnTextInputChanged(m_textInputActive);
}

void Input::NewFrame(uint64_t frame)
{
    m_frame = frame;
    std::erase_if(m_states, [](const TouchState& s) { return IsOver(s.touch.phase); });
    for (TouchState& s : m_states)
    {
        if (s.endPending)
        {
            s.touch.deltaPosition = s.endPosition - s.touch.position;
            s.touch.position = s.endPosition;
            s.touch.phase = TouchPhase::Ended;
            s.endPending = false;
        }
        else
        {
            s.touch.deltaPosition = {};
            s.touch.phase = TouchPhase::Stationary;
        }
    }
    m_keysDown.clear();
    m_keysUp.clear();
    m_keysRepeated.clear();
    m_mouseHoverMoved = false;
    m_scroll = glm::vec2(0.0f);
    m_text.clear();
    if (m_source)
        m_source->Pump(*this, frame);
}

Input::TouchState* Input::Find(int fingerId)
{
    const auto it = std::find_if(m_states.begin(), m_states.end(),
                                 [fingerId](const TouchState& s) { return s.touch.fingerId == fingerId; });
    return it == m_states.end() ? nullptr : &*it;
}

void Input::SetFrame(glm::vec2 origin, glm::vec2 size)
{
    m_frameOrigin = origin;
    m_frameSize = size;
}

void Input::PointerDown(int fingerId, glm::vec2 position)
{
    position -= m_frameOrigin;
    // A finger already known this frame (down, or lifted and not yet cleared) cannot go down again.
    if (Find(fingerId))
        return;
    TouchState state;
    state.touch = Touch{fingerId, position, {}, TouchPhase::Began};
    m_states.push_back(state);
}

void Input::PointerMove(int fingerId, glm::vec2 position)
{
    position -= m_frameOrigin;
    TouchState* s = Find(fingerId);
    if (!s || s->endPending || IsOver(s->touch.phase) || position == s->touch.position)
        return;
    s->touch.deltaPosition += position - s->touch.position;
    s->touch.position = position;
    if (s->touch.phase != TouchPhase::Began)
        s->touch.phase = TouchPhase::Moved;
}

void Input::PointerUp(int fingerId, glm::vec2 position)
{
    position -= m_frameOrigin;
    TouchState* s = Find(fingerId);
    if (!s || s->endPending || IsOver(s->touch.phase))
        return;
    if (s->touch.phase == TouchPhase::Began)
    {
        s->endPending = true;
        s->endPosition = position;
        return;
    }
    s->touch.deltaPosition += position - s->touch.position;
    s->touch.position = position;
    s->touch.phase = TouchPhase::Ended;
}

void Input::CancelTouches()
{
    for (TouchState& s : m_states)
    {
        s.endPending = false;
        s.touch.phase = TouchPhase::Canceled;
    }
}

void Input::KeyPressed(Key key)
{
    if (m_keysHeld.insert(key).second)
        m_keysDown.insert(key);
}

void Input::KeyReleased(Key key)
{
    if (m_keysHeld.erase(key) > 0)
        m_keysUp.insert(key);
}

void Input::KeyRepeated(Key key)
{
    if (m_keysHeld.contains(key))
        m_keysRepeated.insert(key);
}

void Input::MouseHover(glm::vec2 position)
{
    m_mousePosition = position;
    m_mouseHoverMoved = true;
}

void Input::AddScroll(glm::vec2 notches)
{
    m_scroll += notches;
}

void Input::ReleaseAllKeys()
{
    m_keysUp.insert(m_keysHeld.begin(), m_keysHeld.end());
    m_keysHeld.clear();
}

void Input::AddText(std::string_view utf8)
{
    if (m_textInputActive)
        m_text += utf8;
}

const Touch& Input::GetTouch(int index) const
{
    assert(index >= 0 && index < GetTouchCount());
    return m_states[static_cast<size_t>(index)].touch;
}

void Input::SetTextInputActive(bool active)
{
    if (active == m_textInputActive)
        return;
    m_textInputActive = active;
    if (m_source)
        m_source->OnTextInputChanged(active);
}
} // namespace zorvo::input
