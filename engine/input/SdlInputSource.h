#pragma once
// Input from SDL's event queue: the left mouse button as finger 0, touch-screen fingers from 1, keys,
// typed text and the window's close request. Positions are converted to the window's drawable pixels
// with the origin at the bottom left (what Touch promises), so high-DPI windows agree with the renderer.
//
// Pump drains the whole SDL queue; events that are not input (window resizes, exposure) go to the
// handler given to SetOtherEvents, so the window code still sees them. Needs SDL's video subsystem.

#include "engine/input/Input.h"

#include <SDL_events.h>

#include <functional>
#include <map>

namespace zorvo::input
{
class SdlInputSource final : public InputSource
{
public:
    SdlInputSource();

    void Pump(Input& input, uint64_t frame) override;
    void OnTextInputChanged(bool active) override;

    // Receives every event that is not input. May be empty.
    void SetOtherEvents(std::function<void(const SDL_Event&)> handler) { m_otherEvents = std::move(handler); }
    // Feeds one event (Pump calls this for each one it takes off the queue).
    void HandleEvent(Input& input, const SDL_Event& event);

private:
    int FingerFor(SDL_FingerID id, bool allocate);

    std::function<void(const SDL_Event&)> m_otherEvents;
    std::map<SDL_FingerID, int> m_fingers; // SDL finger -> our finger id (1, 2, ...)
};
} // namespace zorvo::input
