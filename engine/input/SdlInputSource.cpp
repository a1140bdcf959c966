/*
 * Drains SDL's event queue and turns mouse, finger, key and text events into calls on an Input,
 * with positions scaled to drawable pixels and flipped so that y grows upward. A finger gets its
 * number when it goes down and keeps it until it lifts, so a motion or lift with no earlier down
 * is dropped. Input events and the quit request stop here, while window events and unknown types
 * go on to the optional other-events handler. Losing focus resets touches, keys and finger numbers
 * together.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>

namespace zorvo::input
{
// HandleEvent casts SDL keycodes straight to Key, which works only while both use the same values.
// These checks sample the ranges and stop the build if they drift apart.
static_assert(static_cast<SDL_Keycode>(Key::Escape) == SDLK_ESCAPE &&
              static_cast<SDL_Keycode>(Key::Delete) == SDLK_DELETE);
static_assert(static_cast<SDL_Keycode>(Key::A) == SDLK_a && static_cast<SDL_Keycode>(Key::Z) == SDLK_z);
static_assert(static_cast<SDL_Keycode>(Key::F1) == SDLK_F1 &&
              static_cast<SDL_Keycode>(Key::F10) == SDLK_F10 &&
              static_cast<SDL_Keycode>(Key::F12) == SDLK_F12);

namespace
{
struct WindowMetrics
{
    int width = 1, height = 1;    // window size in SDL's coordinates
    int pixelsW = 1, pixelsH = 1; // drawable size in pixels
};

// An unknown window id leaves every size at 1, so the callers still get numbers they can divide
// by.
WindowMetrics MetricsOf(Uint32 windowId)
{
    WindowMetrics m;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId))
    {
        SDL_GetWindowSize(window, &m.width, &m.height);
        SDL_GL_GetDrawableSize(window, &m.pixelsW, &m.pixelsH);
        // Without a usable drawable size the window size stands in, which makes the scale 1.
        if (m.pixelsW <= 0 || m.pixelsH <= 0)
        {
            m.pixelsW = m.width;
            m.pixelsH = m.height;
        }
    }
    return m;
}

// Mouse positions count from the top left in window units, so y is flipped before scaling. In an
// 800x600 window with a 1600x1200 drawable, (100, 150) becomes (200, 900).
glm::vec2 FromWindow(Uint32 windowId, int x, int y)
{
    const WindowMetrics m = MetricsOf(windowId);
    const float sx = static_cast<float>(m.pixelsW) / static_cast<float>(std::max(1, m.width));
    const float sy = static_cast<float>(m.pixelsH) / static_cast<float>(std::max(1, m.height));
    return {static_cast<float>(x) * sx, static_cast<float>(m.height - y) * sy};
}

// Finger positions are fractions of the window, so the window size is not needed: (0.25, 0.25) on
// a 1600x1200 drawable becomes (400, 900).
glm::vec2 FromNormalized(Uint32 windowId, float x, float y)
{
    const WindowMetrics m = MetricsOf(windowId);
    return {x * static_cast<float>(m.pixelsW), (1.0f - y) * static_cast<float>(m.pixelsH)};
}
} // namespace

SdlInputSource::SdlInputSource()
{
    // SDL starts with text input on; fields switch it on when they take focus.
    SDL_StopTextInput();
}

void SdlInputSource::Pump(Input& input, uint64_t /*frame*/)
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(input, event);
}

void SdlInputSource::OnTextInputChanged(bool active)
{
    if (active)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

// Gives -1 for an unknown finger unless allocate is set, so callers test for a number above 0.
int SdlInputSource::FingerFor(SDL_FingerID id, bool allocate)
{
    if (const auto it = m_fingers.find(id); it != m_fingers.end())
        return it->second;
    if (!allocate)
        return -1;
    // The smallest free number, so ids stay small like a phone's.
    int next = 1;
    // With 1 and 3 taken this stops at 2.
    while (
        std::any_of(m_fingers.begin(), m_fingers.end(), [next](const auto& f) { return f.second == next; }))
        ++next;
    m_fingers[id] = next;
    return next;
}

void SdlInputSource::HandleEvent(Input& input, const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events too; SDL's mouse copies of them would count twice.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return;
        if (event.type == SDL_MOUSEBUTTONDOWN)
            input.PointerDown(0, FromWindow(event.button.windowID, event.button.x, event.button.y));
        else
            input.PointerUp(0, FromWindow(event.button.windowID, event.button.x, event.button.y));
        return;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            return;
        // Movement with the left button held is a drag of finger 0; without it the pointer only
        // hovers.
        if (event.motion.state & SDL_BUTTON_LMASK)
            input.PointerMove(0, FromWindow(event.motion.windowID, event.motion.x, event.motion.y));
        else
            input.MouseHover(FromWindow(event.motion.windowID, event.motion.x, event.motion.y));
        return;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID)
        {
            // SDL negates the wheel values when the system scrolls in the flipped direction; a
            // flipped (0, 1) is passed on as (0, -1).
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.AddScroll(glm::vec2(float(event.wheel.x), float(event.wheel.y)) * flip);
        }
        return;
    case SDL_FINGERDOWN:
        // Touches that SDL makes from the mouse get no number, since the mouse is already finger
        // 0.
        if (event.tfinger.touchId != SDL_MOUSE_TOUCHID)
            input.PointerDown(FingerFor(event.tfinger.fingerId, true),
                              FromNormalized(event.tfinger.windowID, event.tfinger.x, event.tfinger.y));
        return;
    case SDL_FINGERMOTION:
        if (const int finger = FingerFor(event.tfinger.fingerId, false); finger > 0)
            input.PointerMove(finger,
                              FromNormalized(event.tfinger.windowID, event.tfinger.x, event.tfinger.y));
        return;
    case SDL_FINGERUP:
        if (const int finger = FingerFor(event.tfinger.fingerId, false); finger > 0)
        {
            // The lift is reported before the number is given up for reuse.
            input.PointerUp(finger, FromNormalized(event.tfinger.windowID, event.tfinger.x, event.tfinger.y));
            m_fingers.erase(event.tfinger.fingerId);
        }
        return;
    case SDL_KEYDOWN:
    {
        const Key key =
            event.key.keysym.sym == SDLK_AC_BACK ? BackKey : static_cast<Key>(event.key.keysym.sym);
        if (event.key.repeat)
            input.KeyRepeated(key);
        else
            input.KeyPressed(key);
        // Ctrl+V (Cmd+V) pastes the clipboard into the focused text field as typed text.
        if (event.key.keysym.sym == SDLK_v && (event.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) &&
            input.IsTextInputActive() && SDL_HasClipboardText())
            if (char* text = SDL_GetClipboardText())
            {
                // SDL hands over an allocated copy of the clipboard, which must be released with
                // SDL_free.
                input.AddText(text);
                SDL_free(text);
            }
        return;
    }
    case SDL_KEYUP:
        input.KeyReleased(event.key.keysym.sym == SDLK_AC_BACK ? BackKey
                                                               : static_cast<Key>(event.key.keysym.sym));
        return;
    case SDL_TEXTINPUT:
        input.AddText(event.text.text);
        return;
    case SDL_QUIT:
        input.RequestQuit();
        return;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        {
            input.CancelTouches();
            input.ReleaseAllKeys();
            // A finger lifted while the window is unfocused may send no event here, and its number
            // would then stay taken.
            m_fingers.clear();
        }
        // Breaking instead of returning lets the other-events handler see this event too.
        break;
    default:
        break;
    }
    if (m_otherEvents)
        m_otherEvents(event);
}
} // namespace zorvo::input
