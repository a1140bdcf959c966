/*
 * Raises a canvas group's alpha from zero in a per-frame routine, adding the group if the object
 * has none.
 */
#include "game/core/WyUICanvasFadein.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace zorvo
{
ZORVO_CLASS_INFO(WyUICanvasFadein)

void WyUICanvasFadein::OnEnable()
{
    ui::CanvasGroup* group = GetSceneObject().GetComponent<ui::CanvasGroup>();
    if (!group)
        group = GetSceneObject().AddComponent<ui::CanvasGroup>();
    // A loop left from an earlier enable would add to the same alpha.
    StopAllRoutines();
    group->SetAlpha(0.0f);
    m_startTime = Time::GetUnscaledTime();
    StartRoutine(FadeRoutine());
}

Routine WyUICanvasFadein::FadeRoutine()
{
    while (true)
    {
        co_await NextTick{};
        ui::CanvasGroup* group = GetSceneObject().GetComponent<ui::CanvasGroup>();
        if (!group)
            co_return;
        const float speed = fadeSpeed > 0.0f ? fadeSpeed : 1e-6f;
        // With fadeSpeed 0.5 and frames of 0.1 s, alpha goes 0.2, 0.6, then 1.2, which ends the
        // fade at 1.
        const float alpha = group->GetAlpha() + (Time::GetUnscaledTime() - m_startTime) / speed;
        if (alpha >= 1.0f)
        {
            group->SetAlpha(1.0f);
            co_return;
        }
        group->SetAlpha(alpha);
    }
}
} // namespace zorvo
