/*
 * Keeps the latest background request in fields and serves it from one routine, so a newer request
 * replaces one still waiting. The routine reads those fields when it runs instead of taking
 * arguments. A second component sets its canvas's match mode once, on Awake, from the screen's
 * proportions.
 */
#include "game/core/ui/CanvasBGMgr.h"

#include "engine/render/Camera.h"
#include "game/core/WyEventListener.h"

namespace zorvo
{
ZORVO_CLASS_INFO(CanvasBGMgr, ZORVO_HANDLER(EVENT_UI_ACTIVATE_BACKGROUND))
ZORVO_CLASS_INFO(CanvasScaleAssistance)

void CanvasBGMgr::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void CanvasBGMgr::OnDestroy()
{
    StopAllRoutines();
    WyEventListener::RemoveListener(this);
}

void CanvasBGMgr::EVENT_UI_ACTIVATE_BACKGROUND(eBACKGROUND eType, float fDelay)
{
    m_eCurBackground = eType;
    m_fDelay = fDelay;
    StopRoutine(m_switch);
    m_switch = StartRoutine(Switch(), "Switch");
}

Routine CanvasBGMgr::Switch()
{
    if (m_fDelay > 0.0f)
        co_await WaitSeconds{m_fDelay};
    // Everything goes off first, so NONE, an index past the array or an expired handle leaves no
    // background showing.
    for (const Handle<SceneObject>& h : m_arrBackground)
        if (SceneObject* o = h.Get())
            o->SetActive(false);
    const auto index = static_cast<size_t>(m_eCurBackground);
    if (m_eCurBackground != eBACKGROUND::NONE && index < m_arrBackground.size())
        if (SceneObject* o = m_arrBackground[index].Get())
            o->SetActive(true);
}

ui::ScreenMatchMode CanvasScaleAssistance::MatchModeFor(glm::vec2 screen)
{
    // A screen without a size would divide by zero below, so it gets the default mode.
    if (screen.x <= 0.0f || screen.y <= 0.0f)
        return ui::ScreenMatchMode::Shrink;
    // 1080 x 1920 gives 1.0 and Shrink; the taller 1080 x 2400 gives 0.45 / 0.5625 = 0.8 and
    // Expand.
    const float ratio = (screen.x / screen.y) / (9.0f / 16.0f);
    return ratio < 1.0f ? ui::ScreenMatchMode::Expand : ui::ScreenMatchMode::Shrink;
}

void CanvasScaleAssistance::Awake()
{
    ui::CanvasScaler* scaler = GetSceneObject().GetComponent<ui::CanvasScaler>();
    if (!scaler)
        return;
    scaler->scaleMode = ui::ScaleMode::ScaleWithScreenSize;
    const glm::vec2 screen = screenSize ? screenSize() : render::Camera::GetScreenSize();
    scaler->screenMatchMode = MatchModeFor(screen);
}
} // namespace zorvo
