/*
 * Lays out the widget trees under the canvases, turns pointer, scroll, text and key input into
 * handler calls on scene objects, and records the widgets into 2D draw lists. Layout stores a rect
 * and a matrix in each RectTransform it reaches; hit testing and drawing read only those stored
 * values, so UpdateLayout has to run before either. A pointer sample passes through HandlePointer,
 * which keeps per-pointer state between samples and splits the work among UpdateHover, Press and
 * Release. Update lays out before it polls for input, and drawing lays out again before it
 * records.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLookup.h"

#include <algorithm>
#include <vector>

namespace zorvo::ui
{
namespace
{
// Top of a stack of living systems; the ones below it are linked through m_previous.
UiSystem* g_current = nullptr;

bool Usable(const Component& c)
{
    return !c.IsDestroyed() && c.IsEnabled();
}

// The first object from o up that has an active, enabled component with handler H.
template <class H> SceneObject* FindHandlerObject(SceneObject* o)
{
    for (; o; o = o->GetParent())
    {
        // An inactive object is passed over, not the end of the search: its parent may still be
        // active and take the event.
        if (!o->ActiveInHierarchy())
            continue;
        for (const auto& c : o->GetAllComponents())
            if (Usable(*c) && dynamic_cast<H*>(c.get()))
                return o;
    }
    return nullptr;
}

// Calls f on every live handler H of o.
template <class H, class F> void Send(SceneObject* o, F f)
{
    // Null is accepted, so callers can pass the Get() of a handle whose object is gone.
    if (!o || !o->ActiveInHierarchy())
        return;
    // The handlers are collected as handles before the first call, because a handler may add,
    // remove or disable components while the event is being sent. Each one is checked again just
    // before its call, so a component disabled by an earlier handler is skipped, and one added
    // meanwhile is not called.
    std::vector<Handle<Component>> targets;
    for (const auto& c : o->GetAllComponents())
        if (Usable(*c) && dynamic_cast<H*>(c.get()))
            targets.emplace_back(c.get());
    for (const Handle<Component>& h : targets)
        if (Component* c = h.Get(); c && Usable(*c))
            f(*dynamic_cast<H*>(c));
}

// The object itself comes first and its root last; null gives an empty chain.
std::vector<SceneObject*> Chain(SceneObject* o)
{
    std::vector<SceneObject*> out;
    for (; o; o = o->GetParent())
        out.push_back(o);
    return out;
}

// settled: the parent group has already settled this object's own group (LayoutGroup::Settle).
void LayoutNode(SceneObject& o, const Rect& parentRect, const glm::mat3& parentMatrix, bool isRootCanvas,
                bool settled = false)
{
    RectTransform* rt = FindUi<RectTransform>(o);
    if (!rt)
        return; // plain objects end a widget tree
    Rect own;
    glm::vec2 pivot;
    // The size has to be known before the group can settle its children, and settling may change
    // it, hence the second Resolve below.
    rt->Resolve(parentRect, own, pivot);
    LayoutGroup* group = FindUi<LayoutGroup>(o);
    if (group && !group->IsEnabled())
        group = nullptr;
    if (group && !settled)
    {
        group->Settle(*rt);
        rt->Resolve(parentRect, own, pivot); // the group may have fitted its own size
    }
    // The stored rect is relative to the pivot, so the matrix has to carry the pivot's position. A
    // root canvas takes only that shift and leaves its LocalMatrix out.
    const glm::mat3 m = isRootCanvas ? affine::Translate(pivot) : parentMatrix * rt->LocalMatrix(pivot);
    rt->SetCached(own, m);
    // Children are laid out after this object's rect and matrix are final, since both are passed
    // down to them. Inactive children are skipped and keep their old cached values.
    for (size_t i = 0; i < o.GetChildCount(); ++i)
        if (SceneObject* c = o.GetChild(i); c->ActiveSelf() && !c->IsDestroyed())
            LayoutNode(*c, own, m, false, group && LayoutGroup::FittingGroupOf(*c));
}

// Last (topmost) raycast target containing the canvas point, in drawing order.
void RaycastNode(SceneObject& o, glm::vec2 point, bool raycastsAllowed, SceneObject*& hit)
{
    if (!o.ActiveSelf() || o.IsDestroyed())
        return;
    const RectTransform* rt = FindUi<RectTransform>(o);
    if (!rt)
        return;
    // The flag is passed by value, so a group affects only its own subtree. Under a parent group
    // that does not block raycasts the flag arrives false; a child group that ignores parents and
    // blocks raycasts gives (true || false) && true, so its subtree can be hit again. That is why
    // the walk goes on even when the flag is false.
    for (const auto& c : o.GetAllComponents())
        if (!c->IsDestroyed() && c->IsEnabled() && IsUi<CanvasGroup>(*c))
        {
            const auto* g = static_cast<const CanvasGroup*>(c.get());
            raycastsAllowed = (g->GetIgnoreParentGroups() || raycastsAllowed) && g->GetBlocksRaycasts();
        }
    bool inside = false;
    bool insideKnown = false;
    // The matrix inverse is worked out on first use and the answer kept, as both the graphics loop
    // and the mask test may ask for it.
    auto isInside = [&]
    {
        if (!insideKnown)
        {
            inside = rt->CachedRect().Contains(affine::Apply(glm::inverse(rt->CachedMatrix()), point));
            insideKnown = true;
        }
        return inside;
    };
    // Inside a round mask's ellipse (for the mask's own subtree).
    auto isInsideEllipse = [&]
    {
        const Rect& r = rt->CachedRect();
        const glm::vec2 local = affine::Apply(glm::inverse(rt->CachedMatrix()), point);
        const glm::vec2 half = r.Size() * 0.5f;
        if (half.x <= 0.0f || half.y <= 0.0f)
            return false;
        // Scales the ellipse to a unit circle. In a 200 by 100 rect centred on the origin, half is
        // (100, 50): the point (60, 30) becomes (0.6, 0.6) with a squared length of 0.72 and is
        // inside, while (80, 40) gives 1.28 and is outside although the rect contains it. The
        // empty rect was turned away above because of this division.
        const glm::vec2 d = (local - (r.min + half)) / half;
        return glm::dot(d, d) <= 1.0f;
    };
    if (raycastsAllowed)
        for (const auto& c : o.GetAllComponents())
            if (!c->IsDestroyed() && c->IsEnabled() && IsUi<Graphic>(*c) &&
                static_cast<const Graphic*>(c.get())->IsRaycastTarget() && isInside())
            {
                hit = &o;
                break;
            }
    // Tested after the object's own graphics, so the mask limits its children but not the object
    // that carries it.
    if (const Mask* mask = FindUi<Mask>(o);
        mask && mask->IsEnabled() &&
        (!isInside() || (mask->GetShape() == MaskShape::Ellipse && !isInsideEllipse())))
        return; // nothing below a mask takes hits outside it
    // Children come after their parent and overwrite hit, as do later siblings, so the value left
    // at the end is the one drawn last.
    for (size_t i = 0; i < o.GetChildCount(); ++i)
        RaycastNode(*o.GetChild(i), point, raycastsAllowed, hit);
}

// True when the text stays within its rect, which lets DrawNode skip it by its bounds. The cast is
// unchecked: call it only after IsUi<Text> has matched.
bool PlainText(const Graphic& g)
{
    const auto& t = static_cast<const Text&>(g);
    return !t.GetShadow().enabled && !t.GetOutline().enabled && t.GetOverflow() != TextOverflow::Overflow;
}

struct DrawState
{
    UiDrawContext& ctx;
    glm::mat3 screen; // canvas units -> draw-list pixels (y down)
};

void DrawNode(SceneObject& o, DrawState& s)
{
    if (!o.ActiveSelf() || o.IsDestroyed())
        return;
    // One pass over the components (no lists made): this runs for every widget every frame.
    const RectTransform* rt = nullptr;
    const Mask* mask = nullptr;
    float alpha = 1.0f;
    bool ignoreParentGroups = false;
    // At most four graphics per object are drawn, in component order; further ones are ignored.
    const Graphic* graphics[4] = {};
    int graphicCount = 0;
    for (const auto& c : o.GetAllComponents())
    {
        if (c->IsDestroyed() || !c->IsEnabled())
            continue;
        const Component* p = c.get();
        if (!rt && IsUi<RectTransform>(*p))
            rt = static_cast<const RectTransform*>(p);
        else if (IsUi<Graphic>(*p))
        {
            if (graphicCount < 4)
                graphics[graphicCount++] = static_cast<const Graphic*>(p);
        }
        else if (IsUi<CanvasGroup>(*p))
        {
            const auto* group = static_cast<const CanvasGroup*>(p);
            // Several groups on one object multiply: two at 0.5 give 0.25.
            alpha *= group->GetAlpha();
            ignoreParentGroups = ignoreParentGroups || group->GetIgnoreParentGroups();
        }
        else if (IsUi<Mask>(*p))
            mask = static_cast<const Mask*>(p);
    }
    // Returns before anything has been pushed, so the list's opacity and clip stacks stay
    // balanced.
    if (!rt || alpha <= 0.0f)
        return; // not a widget, or an invisible subtree
    // A group that ignores its parents shows at its own alpha even under a faded parent.
    const bool pushOpacity = alpha < 1.0f || ignoreParentGroups;
    if (pushOpacity)
        s.ctx.list.PushOpacity(alpha, ignoreParentGroups);

    const Rect& r = rt->CachedRect();
    const glm::mat3 toPixels = s.screen * rt->CachedMatrix();
    // Hiding the mask graphic drops only this object's own graphics; the clip below still applies
    // to the children.
    const bool drawGraphics = !mask || mask->GetShowMaskGraphic();
    for (int i = 0; drawGraphics && i < graphicCount; ++i)
    {
        const Graphic* g = graphics[i];
        if (affine::IsAxisAligned(toPixels))
        {
            // The flip to y down swaps top and bottom, and Bounds sorts the corners again so that
            // the width and height come out positive.
            const Rect px = affine::Bounds(toPixels, r);
            const render::RectF pixels{px.min.x, px.min.y, px.Width(), px.Height()};
            // Graphics wholly outside the clip (rows scrolled out of a list) cost nothing, but
            // particles, outlines and shadows may reach past their rect: those always draw.
            if (!s.ctx.list.IsVisible(pixels) && (IsUi<Image>(*g) || (IsUi<Text>(*g) && PlainText(*g))))
                continue;
            g->Draw(s.ctx, DrawRect{pixels, std::abs(toPixels[0][0])});
        }
        else
        {
            // Local y-down box mapped by the turn; drawn in pixel-sized units for crisp text.
            const glm::mat3 box = toPixels * affine::Translate(glm::vec2(r.min.x, r.max.y)) *
                                  affine::Scale(glm::vec2(1.0f, -1.0f));
            // Pixels per canvas unit, measured along the local x axis. With ppu 3 a rect 50 units
            // wide is drawn 150 wide, and the pushed transform divides by 3 again before the turn,
            // so the size on screen is unchanged. Turned graphics skip the visibility test.
            const float ppu = glm::length(glm::vec2(box[0]));
            s.ctx.list.PushTransform(box * affine::Scale(glm::vec2(1.0f / ppu)));
            g->Draw(s.ctx, DrawRect{render::RectF{0.0f, 0.0f, r.Width() * ppu, r.Height() * ppu}, ppu});
            s.ctx.list.PopTransform();
        }
    }
    const bool round = mask && mask->GetShape() == MaskShape::Ellipse;
    // The clip is pushed after the object's own graphics and before its children, so it cuts only
    // the children. It is the upright bounding box of the mapped rect.
    if (mask)
    {
        const Rect px = affine::Bounds(toPixels, r);
        const render::RectF bounds{px.min.x, px.min.y, px.Width(), px.Height()};
        s.ctx.list.PushClip(bounds);
        if (round)
            s.ctx.list.PushRoundClip(bounds);
    }
    for (size_t i = 0; i < o.GetChildCount(); ++i)
        DrawNode(*o.GetChild(i), s);
    // The pops mirror the pushes in reverse order: round clip, clip, opacity.
    if (round)
        s.ctx.list.PopRoundClip();
    if (mask)
        s.ctx.list.PopClip();
    if (pushOpacity)
        s.ctx.list.PopOpacity();
}
} // namespace

// The earlier system is saved before the body replaces it, so the destructor can bring it back.
UiSystem::UiSystem() : m_previous(g_current)
{
    g_current = this;
}

UiSystem::~UiSystem()
{
    // The runtime may have been destroyed first, so m_runtime is used only while it is still the
    // current one.
    if (m_runtime && Runtime::HasCurrent() && &Runtime::Current() == m_runtime)
        m_runtime->RemoveHook(m_hook);
    if (g_current == this)
        g_current = m_previous;
}

UiSystem* UiSystem::Current()
{
    return g_current;
}

void UiSystem::SetWindowSize(glm::vec2 pixels)
{
    // At least one pixel each way, so a window reported as 0 by 0 still gives a frame that is not
    // empty.
    m_windowSize = glm::max(pixels, glm::vec2(1.0f));
}

void UiSystem::SetFrameRect(const Rect& frame)
{
    // Nothing in this class clears the explicit frame again, so later window size changes do not
    // move it; the host has to call this again.
    m_frameRect = frame;
    m_frameSet = true;
}

Rect UiSystem::GetFrameRect() const
{
    if (m_frameSet)
        return m_frameRect;
    return m_portraitFrame ? LetterboxRect(m_windowSize) : Rect{glm::vec2(0.0f), m_windowSize};
}

void UiSystem::AttachTo(Runtime& runtime)
{
    // Leaving the old runtime first keeps Update from being hooked twice.
    if (m_runtime)
        m_runtime->RemoveHook(m_hook);
    m_runtime = &runtime;
    m_hook = runtime.AddHook(FramePoint::BeginFrame, [this] { Update(); });
}

void UiSystem::Update()
{
    // Layout goes first so that the samples polled next are tested against this frame's rects.
    UpdateLayout();
    if (m_source)
        m_source->Poll(*this);
}

void UiSystem::UpdateLayout()
{
    // Screen points are frame pixels: every root canvas covers the frame from its origin.
    const Rect frame{glm::vec2(0.0f), GetFrameRect().Size()};
    for (Canvas* canvas : Canvas::GetDrawOrder())
    {
        // The screen rect is set before the canvas size is read for the layout.
        canvas->SetScreenRect(frame);
        LayoutNode(canvas->GetSceneObject(), Rect{glm::vec2(0.0f), canvas->GetCanvasSize()}, glm::mat3(1.0f),
                   true);
    }
}

SceneObject* UiSystem::Raycast(glm::vec2 screen) const
{
    const std::vector<Canvas*> canvases = Canvas::GetDrawOrder();
    // Topmost canvas first: the first one with a hit wins, and one without a hit lets the pointer
    // through to the canvas below.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    {
        const Canvas& canvas = **it;
        if (!canvas.GetScreenRect().Contains(screen))
            continue; // the bars beside the frame belong to no canvas
        SceneObject* hit = nullptr;
        RaycastNode(canvas.GetSceneObject(), canvas.ScreenToCanvas(screen), true, hit);
        if (hit)
            return hit;
    }
    return nullptr;
}

// Sends exits from the old object upwards, then enters from the root downwards, and leaves out
// ancestors shared by both chains. Moving from button A to its sibling B under one panel sends an
// exit to A and an enter to B, and nothing to the panel. The chains hold raw pointers, which
// relies on structure changes being deferred while handlers run.
void UiSystem::UpdateHover(PointerEventData& data, SceneObject* hit)
{
    SceneObject* old = data.hovered.Get();
    if (old == hit)
        return;
    const std::vector<SceneObject*> oldChain = Chain(old);
    const std::vector<SceneObject*> newChain = Chain(hit);
    // Stored before the events go out, so handlers already see the new target in data.
    data.hovered = hit;
    for (SceneObject* o : oldChain)
        if (std::find(newChain.begin(), newChain.end(), o) == newChain.end())
            Send<PointerExitHandler>(o, [&](PointerExitHandler& h) { h.OnPointerExit(data); });
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (std::find(oldChain.begin(), oldChain.end(), *it) == oldChain.end())
            Send<PointerEnterHandler>(*it, [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void UiSystem::Press(PointerState& state)
{
    PointerEventData& data = state.data;
    SceneObject* hit = data.hovered.Get();
    // A press anywhere but on the focused field (or inside it) ends its edit.
    if (SceneObject* selected = m_selected.Get();
        selected && !(hit && (hit == selected || hit->IsChildOf(*selected))))
        SetSelected(nullptr);
    SceneObject* down = FindHandlerObject<PointerDownHandler>(hit);
    // The down, click and drag targets are looked up separately and may be different objects, such
    // as a button inside a draggable list.
    state.clickTarget = FindHandlerObject<PointerClickHandler>(hit);
    // With no down handler the click target stands in, so it still receives OnPointerUp.
    data.pressTarget = down ? down : state.clickTarget.Get();
    data.dragTarget = FindHandlerObject<DragHandler>(hit);
    // Set even for a press on empty space, where all targets are null; HandlePointer then still
    // knows the pointer is down.
    data.eligibleForClick = true;
    data.dragging = false;
    if (down)
        Send<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
}

void UiSystem::Release(PointerState& state, bool allowClick)
{
    PointerEventData& data = state.data;
    // The hit is taken before OnPointerUp runs, so the release point is judged on the tree as the
    // user saw it. A cancelled press has no hit and so no click, but still gets its up and
    // end-drag calls.
    SceneObject* hit = allowClick ? Raycast(data.position) : nullptr;
    Send<PointerUpHandler>(data.pressTarget.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    SceneObject* clickNow = FindHandlerObject<PointerClickHandler>(hit);
    if (allowClick && data.eligibleForClick && clickNow && clickNow == state.clickTarget.Get())
        Send<PointerClickHandler>(clickNow, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    if (data.dragging)
        Send<DragHandler>(data.dragTarget.Get(), [&](DragHandler& h) { h.OnEndDrag(data); });
    // The targets are left set. Both callers deal with that: a repeated Down goes on to Press,
    // which replaces them, and Up or Cancel erases the whole entry.
    data.dragging = false;
    UpdateHover(data, nullptr); // a lifted finger hovers nothing
}

void UiSystem::HandlePointer(const PointerSample& sample)
{
    auto [it, fresh] = m_pointers.try_emplace(sample.pointerId);
    PointerState& state = it->second;
    PointerEventData& data = state.data;
    data.pointerId = sample.pointerId;
    // A new pointer has no earlier position, so its delta is zero instead of a jump from the
    // origin.
    data.delta = fresh ? glm::vec2(0.0f) : sample.position - data.position;
    data.position = sample.position;
    // No single field tells whether the pointer is down: beginning a drag clears eligibleForClick,
    // and a press on empty space has no targets. Read before the switch because Press overwrites
    // these fields.
    const bool pressed = data.pressTarget.IsAlive() || data.dragTarget.IsAlive() ||
                         state.clickTarget.IsAlive() || data.eligibleForClick;
    switch (sample.phase)
    {
    case PointerPhase::Hover:
        UpdateHover(data, Raycast(sample.position));
        break;
    case PointerPhase::Down:
        if (pressed)
            Release(state, false); // a second down without an up: the first press is dropped
        data.pressPosition = sample.position;
        data.delta = glm::vec2(0.0f);
        UpdateHover(data, Raycast(sample.position));
        Press(state);
        break;
    case PointerPhase::Move:
    {
        UpdateHover(data, Raycast(sample.position));
        SceneObject* dragTarget = data.dragTarget.Get();
        // The distance is measured from the press point, not from the last sample, so slow moves
        // add up. With a threshold of 10 and a press at (100, 100), a move to (104, 103) is 5 away
        // and does nothing; (106, 108) is 10 away and begins the drag.
        if (pressed && dragTarget && !data.dragging &&
            glm::length(sample.position - data.pressPosition) >= dragThreshold)
        {
            data.dragging = true;
            Send<DragHandler>(dragTarget, [&](DragHandler& h) { h.OnBeginDrag(data); });
            if (data.pressTarget.Get() != dragTarget)
            {
                // The drag takes over: the pressed widget is released and will not be clicked.
                Send<PointerUpHandler>(data.pressTarget.Get(),
                                       [&](PointerUpHandler& h) { h.OnPointerUp(data); });
                // Cleared so that Release does not send a second OnPointerUp.
                data.pressTarget.Reset();
            }
            data.eligibleForClick = false;
        }
        // Also runs for the sample that began the drag, so OnBeginDrag is followed at once by an
        // OnDrag.
        if (data.dragging)
            Send<DragHandler>(data.dragTarget.Get(), [&](DragHandler& h) { h.OnDrag(data); });
        break;
    }
    case PointerPhase::Up:
    case PointerPhase::Cancel:
        if (pressed)
            Release(state, sample.phase == PointerPhase::Up);
        else
            UpdateHover(data, nullptr);
        // Must come last: state and data refer into this entry.
        m_pointers.erase(it);
        break;
    }
}

// Entries are made by the first sample of any phase, Hover included, and erased by Up or Cancel,
// so the returned pointer must not be kept past that.
const PointerEventData* UiSystem::GetPointer(int pointerId) const
{
    const auto it = m_pointers.find(pointerId);
    return it == m_pointers.end() ? nullptr : &it->second.data;
}

void UiSystem::HandleScroll(glm::vec2 position, glm::vec2 notches)
{
    SceneObject* target = FindHandlerObject<ScrollHandler>(Raycast(position));
    if (!target)
        return;
    // A throwaway event: scrolling leaves the stored pointers and their hover state alone.
    PointerEventData data;
    data.position = position;
    data.scrollDelta = notches;
    Send<ScrollHandler>(target, [&](ScrollHandler& h) { h.OnScroll(data); });
}

void UiSystem::HandleText(std::string_view utf8)
{
    if (SceneObject* o = m_selected.Get())
        if (InputField* f = o->GetComponent<InputField>())
            f->AppendText(utf8);
}

void UiSystem::HandleKey(UiKey key)
{
    SceneObject* o = m_selected.Get();
    InputField* f = o ? o->GetComponent<InputField>() : nullptr;
    if (!f)
        return;
    // Every key other than Backspace submits, so a key added to UiKey needs its own branch here.
    if (key == UiKey::Backspace)
        f->Backspace();
    else
        f->Submit();
}

SceneObject* UiSystem::GetSelected() const
{
    return m_selected.Get();
}

void UiSystem::SetSelected(SceneObject* object)
{
    SceneObject* old = m_selected.Get();
    if (old == object)
        return;
    // Changed before OnDeselect is sent, so a handler that asks for the selection gets the new
    // one.
    m_selected = object;
    Send<DeselectHandler>(old, [](DeselectHandler& h) { h.OnDeselect(); });
    const bool wantsText = object && object->GetComponent<InputField>();
    if (m_source)
        m_source->OnTextInputChanged(wantsText);
}

void UiSystem::DrawInto(const std::function<render::DrawList2D*(const Canvas&)>& listFor,
                        const SpriteResolver& sprites)
{
    // Input handlers run after the layout in Update and may have changed the tree since.
    UpdateLayout();
    const SpriteResolver& resolver = sprites ? sprites : m_sprites;
    const Rect frame = GetFrameRect();
    // Nothing a canvas draws reaches the bars beside the frame.
    const render::RectF frameClip{frame.min.x, m_windowSize.y - frame.max.y, frame.Width(), frame.Height()};
    for (Canvas* canvas : Canvas::GetDrawOrder())
    {
        render::DrawList2D* target = listFor(*canvas);
        // A null list leaves this canvas out.
        if (!target)
            continue;
        render::DrawList2D& list = *target;
        UiDrawContext ctx{list, m_textCache, resolver};
        const float scale = canvas->GetScaleFactor();
        const Rect screen = canvas->GetScreenRect();
        // Canvas units -> frame pixels -> window pixels (y up) -> draw-list pixels (y down).
        const glm::mat3 toScreen =
            affine::Translate(frame.min + screen.min) * affine::Scale(glm::vec2(scale));
        // Maps y to window height minus y. In a window 1920 high, with scale 2 and the frame at
        // the origin, canvas y 100 to 150 becomes 200 to 300 and then 1720 to 1620, so the upper
        // edge gets the smaller number.
        const glm::mat3 flip =
            affine::Translate(glm::vec2(0.0f, m_windowSize.y)) * affine::Scale(glm::vec2(1.0f, -1.0f));
        DrawState state{ctx, flip * toScreen};
        list.PushClip(frameClip);
        DrawNode(canvas->GetSceneObject(), state);
        list.PopClip();
    }
}
void UiSystem::Draw(render::DrawList2D& list, const SpriteResolver& sprites)
{
    DrawInto([&list](const Canvas&) { return &list; }, sprites);
}

void UiSystem::Draw(render::RenderFrame& frame, const SpriteResolver& sprites)
{
    DrawInto(
        [&frame](const Canvas& canvas)
        {
            // Tests whether a depth is present, not its value, so a depth of 0 still selects a
            // layer.
            const std::optional<float> depth = canvas.GetCameraDepth();
            return depth ? &frame.LayerAt(*depth) : &frame.overlay;
        },
        sprites);
}
} // namespace zorvo::ui
