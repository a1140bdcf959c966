/*
 * Plays a schedule of input into an Input. The scheduling methods file events under their frame
 * and return the object for chaining; gestures such as Drag are put together from the single
 * steps. Pump then hands over what is due through the Input's ordinary feeding methods, so
 * scripted events follow the same rules as any other source's, and forgets it.
 */
#include "engine/input/ScriptedInput.h"

#include <cassert>

namespace zorvo::input
{
ScriptedInput& ScriptedInput::Down(uint64_t frame, glm::vec2 position, int fingerId)
{
    m_events.emplace(frame, PointerEvent{PointerAction::Down, fingerId, position});
    return *this;
}

ScriptedInput& ScriptedInput::Move(uint64_t frame, glm::vec2 position, int fingerId)
{
    m_events.emplace(frame, PointerEvent{PointerAction::Move, fingerId, position});
    return *this;
}

ScriptedInput& ScriptedInput::Up(uint64_t frame, glm::vec2 position, int fingerId)
{
    m_events.emplace(frame, PointerEvent{PointerAction::Up, fingerId, position});
    return *this;
}

ScriptedInput& ScriptedInput::Drag(uint64_t frame, glm::vec2 from, glm::vec2 to, int steps, int fingerId)
{
    assert(steps > 0);
    Down(frame, from, fingerId);
    // Drag at frame 10 from x 0 to x 100 in 4 steps: down at 10, moves to 25, 50, 75 and 100 at
    // frames 11 to 14, up at 15.
    for (int i = 1; i <= steps; ++i)
        Move(frame + static_cast<uint64_t>(i),
             from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), fingerId);
    return Up(frame + static_cast<uint64_t>(steps) + 1, to, fingerId);
}

ScriptedInput& ScriptedInput::Tap(uint64_t frame, glm::vec2 position, int fingerId)
{
    Down(frame, position, fingerId);
    return Up(frame + 1, position, fingerId);
}

ScriptedInput& ScriptedInput::PressKey(uint64_t frame, Key key)
{
    m_events.emplace(frame, KeyEvent{key, true});
    return *this;
}

ScriptedInput& ScriptedInput::ReleaseKey(uint64_t frame, Key key)
{
    m_events.emplace(frame, KeyEvent{key, false});
    return *this;
}

ScriptedInput& ScriptedInput::StrikeKey(uint64_t frame, Key key)
{
    PressKey(frame, key);
    return ReleaseKey(frame + 1, key);
}

ScriptedInput& ScriptedInput::Type(uint64_t frame, std::string utf8)
{
    // Whether the text counts is settled on delivery: AddText ignores it while text input is off.
    m_events.emplace(frame, TextEvent{std::move(utf8)});
    return *this;
}

ScriptedInput& ScriptedInput::Quit(uint64_t frame)
{
    m_events.emplace(frame, QuitEvent{});
    return *this;
}

void ScriptedInput::Pump(Input& input, uint64_t frame)
{
    // The bound lies past all events of this frame and earlier ones. With events at 3, 5, 5 and 8,
    // Pump(5) delivers the first three.
    const auto end = m_events.upper_bound(frame);
    for (auto it = m_events.begin(); it != end; ++it)
    {
        const Event& event = it->second;
        if (const auto* p = std::get_if<PointerEvent>(&event))
        {
            if (p->action == PointerAction::Down)
                input.PointerDown(p->fingerId, p->position);
            else if (p->action == PointerAction::Move)
                input.PointerMove(p->fingerId, p->position);
            else
                input.PointerUp(p->fingerId, p->position);
        }
        else if (const auto* k = std::get_if<KeyEvent>(&event))
        {
            if (k->pressed)
                input.KeyPressed(k->key);
            else
                input.KeyReleased(k->key);
        }
        else if (const auto* t = std::get_if<TextEvent>(&event))
            input.AddText(t->utf8);
        else
            input.RequestQuit();
    }
    // Erased in one go after the loop, which keeps its iterators valid; pumping the same frame
    // again delivers nothing twice.
    m_events.erase(m_events.begin(), end);
}
} // namespace zorvo::input
