/*
 * Keeps a list of enabled canvases and derives from it the order in which root canvases draw.
 * Enabling adds a canvas with a fresh serial, and disabling removes it. GetDrawOrder filters and
 * sorts the list on each call, so changes in sorting order or parenting need no notification.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLookup.h"

#include <algorithm>

namespace zorvo::ui
{
namespace
{
std::vector<Handle<Canvas>> g_enabled;
uint64_t g_serial = 0;
} // namespace

ZORVO_CLASS_INFO(Canvas, )

// A root canvas always covers its whole frame.
void Canvas::Awake()
{
    RectOf(GetSceneObject()).Stretch();
}

void Canvas::OnEnable()
{
    m_enableSerial = ++g_serial;
    g_enabled.emplace_back(this);
}

void Canvas::OnDisable()
{
    std::erase_if(g_enabled, [this](const Handle<Canvas>& h) { return !h.IsAlive() || h.Get() == this; });
}

bool Canvas::IsRootCanvas() const
{
    // The walk starts at the parent, so a canvas does not count itself.
    for (const SceneObject* o = GetSceneObject().GetParent(); o; o = o->GetParent())
        if (FindUi<Canvas>(*o))
            return false;
    return true;
}

void Canvas::SetScreenRect(const Rect& screen)
{
    m_screenRect = screen;
    const CanvasScaler* scaler = GetSceneObject().GetComponent<CanvasScaler>();
    const float f = scaler ? scaler->ComputeScaleFactor(screen.Size()) : 1.0f;
    // The floor keeps the divisions by the scale factor finite when the scaler yields zero or
    // less.
    m_scaleFactor = f > 1e-6f ? f : 1e-6f;
}

glm::vec2 Canvas::GetCanvasSize() const
{
    return m_screenRect.Size() / m_scaleFactor;
}

std::vector<Canvas*> Canvas::GetDrawOrder()
{
    std::erase_if(g_enabled, [](const Handle<Canvas>& h) { return !h.IsAlive(); });
    std::vector<Canvas*> out;
    for (const auto& h : g_enabled)
        if (Canvas* c = h.Get(); c && c->IsActiveAndEnabled() && c->IsRootCanvas())
            out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b)
                     {
                         if (a->m_sortingOrder != b->m_sortingOrder)
                             return a->m_sortingOrder < b->m_sortingOrder;
                         // Serials only grow, so re-enabling a canvas moves it above others of
                         // equal sorting order.
                         return a->m_enableSerial < b->m_enableSerial;
                     });
    return out;
}
} // namespace zorvo::ui
