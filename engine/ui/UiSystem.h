#pragma once
// The UI system: lays out every canvas, routes pointer events to widgets and records the widgets
// into the 2D draw list. One per game (and per test); while it exists it is UiSystem::Current().
//
// Screen: the window size in pixels and the frame inside it: the rect the game's host sets, or else
// with the portrait frame on (the default) the letterboxed 9:16 rect, otherwise the whole window.
// Every root canvas covers the frame and is clipped to it. Positions (pointer samples, hit tests,
// canvas screen rects) are frame pixels with the origin at the frame's bottom left and y up, as
// touches are.
//
// Pointer events: each pointer's down goes to the topmost raycast target under it (canvases by
// sorting order, then sibling order, later on top), skipping graphics outside their masks and
// under canvas groups that do not block raycasts; the event then goes up to the first object with
// a handler (PointerEvents.h). A press and release over the same click handler is a click unless a
// drag began in between (moving more than dragThreshold pixels with a drag handler under the
// press). Pointer input comes in through HandlePointer, from a PointerSource polled in Update, or
// straight from a test. Main thread only; handlers may change the tree (structure changes are
// deferred by the engine as usual).

#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiGeometry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>

namespace zorvo
{
class Runtime;
class SceneObject;
namespace render
{
class DrawList2D;
struct RenderFrame;
class TextCache;
} // namespace render
} // namespace zorvo

namespace zorvo::ui
{
class Canvas;
class UiSystem;

enum class PointerPhase
{
    Down,
    Move,
    Up,
    Cancel, // taken away: like Up without a click
    Hover,  // a mouse moving with no button held
};

struct PointerSample
{
    int pointerId = 0;
    glm::vec2 position{0.0f}; // frame pixels, y up
    PointerPhase phase = PointerPhase::Down;
};

enum class UiKey
{
    Backspace,
    Return,
};

// Where pointer and text input come from each frame (InputPointerSource for the engine's input).
class PointerSource
{
public:
    virtual ~PointerSource() = default;
    // Feeds this frame's pointer samples, text and keys into ui.
    virtual void Poll(UiSystem& ui) = 0;
    // Told when a text field takes or loses focus.
    virtual void OnTextInputChanged(bool /*active*/) {}
};

class UiSystem
{
public:
    UiSystem();
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem* Current();

    // --- screen
    void SetWindowSize(glm::vec2 pixels);
    glm::vec2 GetWindowSize() const { return m_windowSize; }
    void SetPortraitFrame(bool on) { m_portraitFrame = on; }
    // Sets the frame explicitly (window pixels, origin bottom left); the portrait switch is then unused.
    void SetFrameRect(const Rect& frame);
    // The rect every root canvas covers, window pixels.
    Rect GetFrameRect() const;

    // --- wiring
    void SetTextCache(render::TextCache* cache) { m_textCache = cache; }
    render::TextCache* GetTextCache() const { return m_textCache; }
    void SetPointerSource(PointerSource* source) { m_source = source; }
    // Runs Update at the frame's BeginFrame point (add it after the input's hook). Detached on
    // destruction.
    void AttachTo(Runtime& runtime);
    // Layout, then the pointer source's input. The attached hook calls it once per frame.
    void Update();

    // --- layout and hit testing
    void UpdateLayout();
    // The topmost raycast target at a window point (layout as of the last UpdateLayout), or null.
    SceneObject* Raycast(glm::vec2 screen) const;

    // --- input
    void HandlePointer(const PointerSample& sample);
    // Wheel notches at a window point: to the first scroll handler from the hit object up.
    void HandleScroll(glm::vec2 position, glm::vec2 notches);
    void HandleText(std::string_view utf8);
    void HandleKey(UiKey key);
    float dragThreshold = 10.0f; // pixels
    // A pointer that is down, or null.
    const PointerEventData* GetPointer(int pointerId) const;

    // Keyboard focus (input fields). Selecting another object deselects the old one.
    SceneObject* GetSelected() const;
    void SetSelected(SceneObject* object);

    // --- drawing
    // Where images' sprite paths find their pictures when Draw is given no resolver (a
    // SpriteCache's); empty: sprites draw their colour only.
    void SetSpriteResolver(SpriteResolver sprites) { m_sprites = std::move(sprites); }
    // Lays out and records every canvas into list, in drawing order; sprites default to the
    // resolver set above.
    void Draw(render::DrawList2D& list, const SpriteResolver& sprites = {});
    // The same into a frame: canvases with a camera depth go into the frame's screen layer of that
    // depth (in drawing order), the others into its overlay.
    void Draw(render::RenderFrame& frame, const SpriteResolver& sprites = {});

private:
    struct PointerState
    {
        PointerEventData data;
        Handle<SceneObject> clickTarget; // the click handler under the press
    };
    void DrawInto(const std::function<render::DrawList2D*(const Canvas&)>& listFor,
                  const SpriteResolver& sprites);
    void UpdateHover(PointerEventData& data, SceneObject* hit);
    void Press(PointerState& state);
    void Release(PointerState& state, bool allowClick);

    glm::vec2 m_windowSize{1080.0f, 1920.0f};
    bool m_portraitFrame = true;
    Rect m_frameRect;
    bool m_frameSet = false;
    render::TextCache* m_textCache = nullptr;
    SpriteResolver m_sprites;
    PointerSource* m_source = nullptr;
    Runtime* m_runtime = nullptr;
    uint64_t m_hook = 0;
    std::map<int, PointerState> m_pointers;
    Handle<SceneObject> m_selected;
    UiSystem* m_previous = nullptr;
};
} // namespace zorvo::ui
