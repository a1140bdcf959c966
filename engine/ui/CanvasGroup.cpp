/*
 * Combines the settings of the enabled groups on an object and its ancestors: alphas multiply, so
 * 0.5 under 0.8 gives 0.4, while a single refusal blocks interaction or raycasts.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace zorvo::ui
{
ZORVO_CLASS_INFO(CanvasGroup, )

void CanvasGroup::Awake()
{
    RectOf(GetSceneObject());
}

namespace
{
template <class F> void ForGroups(const SceneObject& o, F visit)
{
    for (const SceneObject* p = &o; p; p = p->GetParent())
        for (CanvasGroup* g : p->GetComponents<CanvasGroup>())
        {
            // A disabled group is skipped before its ignore flag is read, so it cannot end the
            // walk.
            if (!g->IsEnabled())
                continue;
            visit(*g);
            // The group itself still counts; only what follows it is left out.
            if (g->GetIgnoreParentGroups())
                return;
        }
}
} // namespace

float CanvasGroup::EffectiveAlpha(const SceneObject& o)
{
    float a = 1.0f;
    ForGroups(o, [&](const CanvasGroup& g) { a *= g.m_alpha; });
    return a;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& o)
{
    bool on = true;
    ForGroups(o, [&](const CanvasGroup& g) { on = on && g.m_interactable; });
    return on;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& o)
{
    bool on = true;
    ForGroups(o, [&](const CanvasGroup& g) { on = on && g.m_blocksRaycasts; });
    return on;
}
} // namespace zorvo::ui
