/*
 * Turns a click event into a timed change of one material's alpha. Enabling registers for the
 * event, looks up the renderer if none is set and hides the overlay. The click handler then starts
 * ShowRoutine, which writes a new alpha through SetAlpha each frame. Disabling stops the routine
 * midway, and the next enabling starts again from alpha 0.
 */
#include "game/ingame_ui/VisualizeCtrl.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/WyEventListener.h"
#include "game/match/items/ItemStateMgr.h"

#include <algorithm>

namespace zorvo
{
// Raiser: the HUD's oil-zone button.
ZORVO_CLASS_INFO(VisualizeCtrl, ZORVO_HANDLER(EVENT_ON_CLICK_SHOW_OILZONE))

void VisualizeCtrl::OnEnable()
{
    WyEventListener::AddListener("EVENT_ON_CLICK_SHOW_OILZONE", this); // looked up by name: keep as written
    if (m_renderer.Get() == nullptr)
        m_renderer = GetSceneObject().GetComponent<render::MeshRenderer>();
    HideImmediate();
}

void VisualizeCtrl::OnDisable()
{
    WyEventListener::RemoveListener(this);
    StopAllRoutines();
}

void VisualizeCtrl::OnDestroy()
{
    WyEventListener::RemoveListener(this);
    StopAllRoutines();
}

void VisualizeCtrl::SetAlpha(float alpha)
{
    if (render::MeshRenderer* r = m_renderer.Get())
    {
        render::Material& m = r->GetMaterial();
        // The whole colour is written each time, so a changed m_color shows at the next alpha
        // step; its own alpha is overridden.
        m.color = m_color;
        m.color.a = alpha;
    }
}

float VisualizeCtrl::Alpha() const
{
    const render::MeshRenderer* r = m_renderer.Get();
    return r && r->GetSharedMaterial() ? r->GetSharedMaterial()->color.a : 0.0f;
}

void VisualizeCtrl::HideImmediate()
{
    SetAlpha(0.0f);
}

void VisualizeCtrl::EVENT_ON_CLICK_SHOW_OILZONE()
{
    WyEventListener::Broadcast("EVENT_TOOLTIP_BUTTON_CLICKED", {eTOOLTIP_BUTTON::OILZONE});
    if (m_renderer.Get() == nullptr)
        return;
    // Two running fades would both write the alpha each frame.
    StopRoutine("ShowRoutine");
    StartRoutine(ShowRoutine(), "ShowRoutine");
}

Routine VisualizeCtrl::ShowRoutine()
{
    for (float elapsed = 0.0f; elapsed < m_fDurationShowUp;)
    {
        elapsed += Runtime::Current().GetClock().DeltaTime();
        // With the defaults, 0.1 s into the 0.4 s fade gives 0.45 * 0.25 = 0.1125. The cap catches
        // a last frame that overshoots; a duration of 0 skips the loop and with it the division.
        SetAlpha(m_fTargetAlpha * std::min(1.0f, elapsed / m_fDurationShowUp));
        co_await NextTick{};
    }
    SetAlpha(m_fTargetAlpha);
    co_await WaitSeconds{m_fDurationShow};
    for (float remaining = m_fDurationHide; remaining > 0.0f;)
    {
        remaining -= Runtime::Current().GetClock().DeltaTime();
        SetAlpha(m_fTargetAlpha * std::max(0.0f, remaining / m_fDurationHide));
        co_await NextTick{};
    }
    HideImmediate();
}
} // namespace zorvo
