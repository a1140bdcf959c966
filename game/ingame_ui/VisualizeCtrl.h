#pragma once
// The oil-zone overlay on the lane: hidden until the player presses the HUD's oil-zone button
// (EVENT_ON_CLICK_SHOW_OILZONE), then it fades in to m_fTargetAlpha over m_fDurationShowUp, holds
// for m_fDurationShow and fades out over m_fDurationHide; a new press starts again from the fade-in.
// Each press also counts as a use of the oil-zone button for its tool tip. Without a renderer the
// press only counts. Frame time. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/RenderTypes.h"

namespace zorvo
{
namespace render
{
class MeshRenderer;
}

class VisualizeCtrl : public Component
{
    ZORVO_CLASS(VisualizeCtrl, Component)

public:
    Handle<render::MeshRenderer> m_renderer; // unset: its own
    render::Color m_color = render::Color(0.35f, 0.8f, 1.0f, 1.0f);
    float m_fTargetAlpha = 0.45f;
    float m_fDurationShowUp = 0.4f; // s
    float m_fDurationShow = 2.0f;   // s
    float m_fDurationHide = 0.6f;   // s

    void HideImmediate();
    // The overlay's alpha now (0 without a renderer).
    float Alpha() const;

    void EVENT_ON_CLICK_SHOW_OILZONE();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetAlpha(float alpha);
    Routine ShowRoutine();
};
} // namespace zorvo
