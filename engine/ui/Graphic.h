#pragma once
// Base of everything a canvas draws and hit-tests: images and texts.
//
// The drawn colour is colour x tint (set by a selectable's hover/press state) with the alpha also
// multiplied by the rendered alpha (cross-fades that leave the colour alone) and the canvas groups
// above. A graphic that is a raycast target takes pointer hits inside its rect, even when it is
// fully transparent; that is how an invisible panel blocks the widgets behind it. Main thread.

#include "engine/render/RenderTypes.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/UiDrawContext.h"

#include <glm/vec2.hpp>

namespace zorvo::ui
{
class Graphic : public tween::ColorTarget
{
    ZORVO_CLASS(Graphic, tween::ColorTarget)
public:
    render::Color GetColor() const override { return m_color; }
    void SetColor(const render::Color& c) override { m_color = c; }
    void SetAlpha(float a) override { m_color.a = a; }
    bool IsRaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool on) { m_raycastTarget = on; }

    render::Color GetTint() const { return m_tint; }
    void SetTint(const render::Color& tint) { m_tint = tint; }
    float GetRenderAlpha() const { return m_renderAlpha; }
    void SetRenderAlpha(float a) { m_renderAlpha = a; }
    // Tweens the tint or the rendered alpha over duration seconds (0: at once); a new cross-fade
    // replaces the running one of the same kind.
    void CrossFadeColor(const render::Color& tint, float duration, bool ignoreTimeScale);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // Colour x tint, alpha x rendered alpha (canvas groups not included).
    render::Color GetDrawColor() const;

    // Records the graphic into the list.
    virtual void Draw(UiDrawContext& ctx, const DrawRect& rect) const = 0;
    // The size the content wants, in canvas units (texts: the laid-out text; images: their picture).
    virtual glm::vec2 GetPreferredSize() const { return glm::vec2(0.0f); }

protected:
    void Awake() override;

private:
    render::Color m_color{1.0f};
    render::Color m_tint{1.0f};
    float m_renderAlpha = 1.0f;
    bool m_raycastTarget = true;
    tween::TweenHandle m_tintFade;
    tween::TweenHandle m_alphaFade;
};
} // namespace zorvo::ui
