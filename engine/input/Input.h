#pragma once
// The per-frame input state that game code reads: touches, keys, the back key and typed text.
//
// Mouse and touch screens feed one touch model (Touch.h). Sources (SdlInputSource for the window,
// ScriptedInput for tests) push raw happenings in; NewFrame() turns them into what this frame shows:
//   - a touch that goes down is Began for one frame, then Moved or Stationary while it stays down,
//     then Ended for one frame; a touch that goes down and up within one frame is Began in that
//     frame and Ended in the next, so no press is ever missed; a finger that goes down again before
//     its Ended was seen begins anew in the frame after it, and what it does meanwhile waits for then;
//   - a key is "down" in the frame it is pressed, "held" while pressed and "up" in the frame it is
//     released (down and up in the same frame when both came at once);
//   - Escape is the back key (the phone's back button);
//   - text typed while text input is on arrives as UTF-8, per frame (pasted text too), without
//     control characters or malformed sequences (CleanTypedText);
//   - the platform's key repeat of a held key counts as a repeat in the frame it comes;
//   - a mouse moving with no button held is a hover position, and its wheel notches add up per frame.
//
// Wiring: make one Input per game, set its source, and call NewFrame at the frame's BeginFrame point:
//   runtime.AddHook(FramePoint::BeginFrame, [&] { input.NewFrame(runtime.GetClock().GetFrameCount()); });
// While it exists it is Input::Current(). Main thread only.

#include "engine/input/Touch.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zorvo::input
{
// Key codes are SDL's: control keys are their ASCII codes, letters their lower-case ASCII whatever
// the shift state, function keys their scancode with SDL's scancode bit. Game code names keys only
// through this enum; the SDL source checks the values against SDL at compile time.
inline constexpr int32_t kFunctionKeyBase = 0x4000003A; // F1; F2..F12 follow it
enum class Key : int32_t
{
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Delete = 127,
    A = 'a',
    B = 'b',
    C = 'c',
    D = 'd',
    E = 'e',
    F = 'f',
    G = 'g',
    H = 'h',
    I = 'i',
    J = 'j',
    K = 'k',
    L = 'l',
    M = 'm',
    N = 'n',
    O = 'o',
    P = 'p',
    Q = 'q',
    R = 'r',
    S = 's',
    T = 't',
    U = 'u',
    V = 'v',
    W = 'w',
    X = 'x',
    Y = 'y',
    Z = 'z',
    F1 = kFunctionKeyBase + 0,
    F2 = kFunctionKeyBase + 1,
    F3 = kFunctionKeyBase + 2,
    F4 = kFunctionKeyBase + 3,
    F5 = kFunctionKeyBase + 4,
    F6 = kFunctionKeyBase + 5,
    F7 = kFunctionKeyBase + 6,
    F8 = kFunctionKeyBase + 7,
    F9 = kFunctionKeyBase + 8,
    F10 = kFunctionKeyBase + 9,
    F11 = kFunctionKeyBase + 10,
    F12 = kFunctionKeyBase + 11,
};
constexpr Key BackKey = Key::Escape;

class Input;

// `utf8` without what may not enter a one-line text: control characters (C0, DEL and C1, line breaks
// and tabs included) and malformed, overlong or surrogate sequences are dropped; the rest is kept.
std::string CleanTypedText(std::string_view utf8);

// Where raw input comes from. Pump is called once per frame by Input::NewFrame.
class InputSource
{
public:
    virtual ~InputSource() = default;
    // Pushes everything that happened up to `frame` into `input`.
    virtual void Pump(Input& input, uint64_t frame) = 0;
    // Told when the game starts or stops wanting text (an input field took or lost focus).
    virtual void OnTextInputChanged(bool /*active*/) {}
};

class Input
{
public:
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The live Input, or nullptr. Only one may exist at a time.
    static Input* Current();

    // Not owned; may be null (no input at all).
    void SetSource(InputSource* source);
    // Ends the last frame's Began/Ended/down/up states and pumps the source. `frame` is the clock's
    // frame count, which scripted input schedules against.
    void NewFrame(uint64_t frame);
    uint64_t GetFrame() const { return m_frame; }

    // --- the portrait frame: touches are reported in its pixels (origin its bottom left, y up).
    // Sources feed window pixels; the frame's origin is taken off. Until set, the frame is the window.
    void SetFrame(glm::vec2 origin, glm::vec2 size);
    glm::vec2 GetFrameOrigin() const { return m_frameOrigin; }
    glm::vec2 GetFrameSize() const { return m_frameSize; }

    // --- feeding (sources call these; positions in window pixels, origin bottom left)
    void PointerDown(int fingerId, glm::vec2 position);
    void PointerMove(int fingerId, glm::vec2 position);
    void PointerUp(int fingerId, glm::vec2 position);
    // Every touch ends as Canceled (focus lost).
    void CancelTouches();
    void KeyPressed(Key key);
    void KeyReleased(Key key);
    // Every held key is released (focus lost).
    void ReleaseAllKeys();
    void AddText(std::string_view utf8);
    // The platform repeated a held key (auto-repeat).
    void KeyRepeated(Key key);
    // The mouse moved with no button held (window pixels, origin bottom left).
    void MouseHover(glm::vec2 position);
    // Wheel notches: x right, y up (away from the player).
    void AddScroll(glm::vec2 notches);
    void RequestQuit() { m_quitRequested = true; }

    // --- queries for this frame
    int GetTouchCount() const { return static_cast<int>(m_states.size()); }
    // In the order the touches began. `index` must be below GetTouchCount().
    const Touch& GetTouch(int index) const;
    bool GetKeyDown(Key key) const { return m_keysDown.contains(key); }
    bool GetKey(Key key) const { return m_keysHeld.contains(key); }
    bool GetKeyUp(Key key) const { return m_keysUp.contains(key); }
    // Pressed or auto-repeated this frame: what a text field acts on.
    bool GetKeyRepeat(Key key) const { return m_keysDown.contains(key) || m_keysRepeated.contains(key); }
    // The last hover position, and whether it changed this frame.
    glm::vec2 GetMousePosition() const { return m_mousePosition; }
    bool IsMouseHoverMoved() const { return m_mouseHoverMoved; }
    glm::vec2 GetScrollDelta() const { return m_scroll; }
    bool IsBackPressed() const { return GetKeyDown(BackKey); }
    bool IsBackReleased() const { return GetKeyUp(BackKey); }
    // UTF-8 typed this frame (empty while text input is off).
    const std::string& GetText() const { return m_text; }
    // The window was asked to close.
    bool IsQuitRequested() const { return m_quitRequested; }

    // --- text input, switched by input fields
    void SetTextInputActive(bool active);
    bool IsTextInputActive() const { return m_textInputActive; }

private:
    struct TouchState
    {
        Touch touch;
        bool endPending = false; // lifted in the frame it began: report Ended next frame
        glm::vec2 endPosition{};
    };
    TouchState* Find(int fingerId);
    // Happenings of a finger that cannot show this frame (it went down again before its Ended was
    // seen), replayed in order at the next NewFrame.
    struct Deferred
    {
        enum class Kind
        {
            Down,
            Move,
            Up
        } kind;
        int fingerId;
        glm::vec2 position;
    };
    // True (and kept for the next frame) when the happening must wait.
    bool MustWait(Deferred::Kind kind, int fingerId, glm::vec2 position);
    std::vector<Deferred> m_deferred;

    InputSource* m_source = nullptr;
    uint64_t m_frame = 0;
    std::vector<TouchState> m_states; // down (or just ended), in the order they began
    std::set<Key> m_keysDown;
    std::set<Key> m_keysHeld;
    std::set<Key> m_keysUp;
    std::set<Key> m_keysRepeated;
    glm::vec2 m_mousePosition{0.0f};
    bool m_mouseHoverMoved = false;
    glm::vec2 m_scroll{0.0f};
    std::string m_text;
    bool m_textInputActive = false;
    bool m_quitRequested = false;
    glm::vec2 m_frameOrigin{0.0f};
    glm::vec2 m_frameSize{0.0f}; // zero: not set
};
} // namespace zorvo::input
