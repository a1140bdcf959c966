#pragma once
// Controls a whole subtree at once: its alpha (multiplied into everything drawn below), whether
// its selectables react (interactable) and whether its graphics take pointer hits (blocksRaycasts).
// Groups multiply and combine down the tree unless one ignores its parent groups. Main thread only.

#include "engine/tween/TweenTargets.h"

namespace zorvo
{
class SceneObject;
}

namespace zorvo::ui
{
class CanvasGroup : public tween::GroupAlphaTarget
{
    ZORVO_CLASS(CanvasGroup, tween::GroupAlphaTarget)
public:
    float GetAlpha() const override { return m_alpha; }
    void SetAlpha(float a) override { m_alpha = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a); }
    bool IsInteractable() const { return m_interactable; }
    void SetInteractable(bool on) { m_interactable = on; }
    bool GetBlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { m_blocksRaycasts = on; }
    bool GetIgnoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { m_ignoreParentGroups = on; }

    // Over o and its parents (enabled groups only), up to a group that ignores its parents.
    static float EffectiveAlpha(const SceneObject& o);
    static bool AllowsInteraction(const SceneObject& o);
    static bool AllowsRaycasts(const SceneObject& o);

protected:
    void Awake() override;

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};
} // namespace zorvo::ui
