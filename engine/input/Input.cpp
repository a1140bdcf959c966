/*
 * Turns raw pointer, key and text happenings into state that game code can read for one frame.
 * NewFrame ages what the last frame showed, replays pointer happenings that had to wait, then lets
 * the source push new ones through the same feeding methods. The three pointer methods ask
 * MustWait first, so a finger whose Ended has not been shown yet queues in m_deferred and leaves
 * m_states alone. Keys keep one lasting held set beside per-frame sets for the changes.
 */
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
    // Only the registered instance clears the pointer, so destroying another one leaves Current()
    // as it was.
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
    // SetTextInputActive reports changes only, so a new source is told the present state here.
    if (m_source)
        m_source->OnTextInputChanged(m_textInputActive);
}

void Input::NewFrame(uint64_t frame)
{
    m_frame = frame;
    // Finished touches have had their frame and go before the loop; a touch that the loop turns to
    // Ended must survive until the next call.
    std::erase_if(m_states, [](const TouchState& s) { return IsOver(s.touch.phase); });
    for (TouchState& s : m_states)
    {
        if (s.endPending)
        {
            // Down at (10, 10) and up at (14, 10) within one frame: that frame showed Began at
            // (10, 10), this one shows Ended at (14, 10) with delta (4, 0).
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
    // Held keys, the hover position and the quit request are left alone because they outlast a
    // frame.
    m_keysDown.clear();
    m_keysUp.clear();
    m_keysRepeated.clear();
    m_mouseHoverMoved = false;
    m_scroll = glm::vec2(0.0f);
    m_text.clear();
    // What waited for this frame comes first; some of it may have to wait again.
    std::vector<Deferred> replay = std::move(m_deferred);
    // MustWait searches this list, so it has to be empty before the replay; otherwise every
    // replayed item would find its own finger in it and wait forever.
    m_deferred.clear();
    for (const Deferred& d : replay)
        switch (d.kind)
        {
        case Deferred::Kind::Down:
            PointerDown(d.fingerId, d.position);
            break;
        case Deferred::Kind::Move:
            PointerMove(d.fingerId, d.position);
            break;
        case Deferred::Kind::Up:
            PointerUp(d.fingerId, d.position);
            break;
        }
    // The source comes after the replay, so a finger's older happenings stay ahead of its new
    // ones.
    if (m_source)
        m_source->Pump(*this, frame);
}

Input::TouchState* Input::Find(int fingerId)
{
    const auto it = std::find_if(m_states.begin(), m_states.end(),
                                 [fingerId](const TouchState& s) { return s.touch.fingerId == fingerId; });
    // The pointer leads into m_states and holds only until a touch is added or erased.
    return it == m_states.end() ? nullptr : &*it;
}

void Input::SetFrame(glm::vec2 origin, glm::vec2 size)
{
    m_frameOrigin = origin;
    m_frameSize = size;
}

bool Input::MustWait(Deferred::Kind kind, int fingerId, glm::vec2 position)
{
    // Once one happening of a finger waits, its later ones queue behind it, or a Move or Up would
    // overtake its Down.
    bool wait = std::any_of(m_deferred.begin(), m_deferred.end(),
                            [fingerId](const Deferred& d) { return d.fingerId == fingerId; });
    // Down, up, down, up in frame 1: the second pair waits. Frame 2 shows Ended and the pair waits
    // again, frame 3 shows Began, and frame 4 shows the second Ended.
    if (!wait && kind == Deferred::Kind::Down)
        if (const TouchState* s = Find(fingerId))
            wait = s->endPending || IsOver(s->touch.phase); // lifted, and its Ended not yet seen
    if (wait)
        m_deferred.push_back({kind, fingerId, position});
    return wait;
}

void Input::PointerDown(int fingerId, glm::vec2 position)
{
    if (MustWait(Deferred::Kind::Down, fingerId, position))
        return; // kept as given: the replay applies the frame origin
    position -= m_frameOrigin;
    // A finger that is down cannot go down again.
    if (Find(fingerId))
        return;
    TouchState state;
    state.touch = Touch{fingerId, position, {}, TouchPhase::Began};
    m_states.push_back(state);
}

void Input::PointerMove(int fingerId, glm::vec2 position)
{
    if (MustWait(Deferred::Kind::Move, fingerId, position))
        return;
    position -= m_frameOrigin;
    TouchState* s = Find(fingerId);
    if (!s || s->endPending || IsOver(s->touch.phase) || position == s->touch.position)
        return;
    // Several moves in one frame add up: from x 0 to 3 to 5 gives a delta of 5.
    s->touch.deltaPosition += position - s->touch.position;
    s->touch.position = position;
    // Began wins over Moved, so a finger that moves in its first frame is still seen to begin.
    if (s->touch.phase != TouchPhase::Began)
        s->touch.phase = TouchPhase::Moved;
}

void Input::PointerUp(int fingerId, glm::vec2 position)
{
    if (MustWait(Deferred::Kind::Up, fingerId, position))
        return;
    position -= m_frameOrigin;
    TouchState* s = Find(fingerId);
    if (!s || s->endPending || IsOver(s->touch.phase))
        return;
    // The phase must stay Began for this frame, so the lift is only noted. The position stays too,
    // since NewFrame takes the last delta from it.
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
    // A waiting Down would otherwise begin a new touch after the cancel.
    m_deferred.clear();
    for (TouchState& s : m_states)
    {
        s.endPending = false;
        s.touch.phase = TouchPhase::Canceled;
    }
}

void Input::KeyPressed(Key key)
{
    // The insert succeeds only for a key not yet held, so a second press report makes no second
    // down.
    if (m_keysHeld.insert(key).second)
        m_keysDown.insert(key);
}

void Input::KeyReleased(Key key)
{
    // A release that follows ReleaseAllKeys finds nothing held and reports no second up.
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
    // Each call is cleaned by itself, so a multi-byte character has to arrive whole in one call.
    if (m_textInputActive)
        m_text += CleanTypedText(utf8);
}

std::string CleanTypedText(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size())
    {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t len = 0;
        uint32_t cp = 0;
        uint32_t least = 0; // the smallest code point this length may carry (no overlong forms)
        if (b < 0x80)
            len = 1, cp = b;
        else if ((b & 0xE0) == 0xC0)
            len = 2, cp = b & 0x1Fu, least = 0x80;
        else if ((b & 0xF0) == 0xE0)
            len = 3, cp = b & 0x0Fu, least = 0x800;
        else if ((b & 0xF8) == 0xF0)
            len = 4, cp = b & 0x07u, least = 0x10000;
        // A continuation byte or an invalid lead byte matched no branch and left len at 0; a
        // sequence cut off by the end of the text fails here too.
        bool ok = len > 0 && i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k)
        {
            const auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // Bytes C3 A9 give (3 << 6) | 0x29 = 0xE9, which is kept. C0 AF gives 0x2F, below the
        // least of 0x80 for two bytes, so it is refused.
        ok = ok && cp >= least && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (!ok)
        {
            ++i; // a stray byte: dropped, and the next one tried as a fresh start
            continue;
        }
        const bool control = cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
        if (!control)
            out.append(s.substr(i, len));
        i += len;
    }
    return out;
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
