/*
 * Computes a graphic's drawn colour and runs its cross-fades. Tint and rendered alpha each have
 * their own tween handle, so the two kinds can run side by side. Neither fade writes the base
 * colour, which therefore survives them unchanged.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace zorvo::ui
{
ZORVO_CLASS_INFO(Graphic, )

void Graphic::Awake()
{
    RectOf(GetSceneObject());
}

render::Color Graphic::GetDrawColor() const
{
    render::Color c = m_color * m_tint;
    c.a *= m_renderAlpha;
    return c;
}

void Graphic::CrossFadeColor(const render::Color& tint, float duration, bool ignoreTimeScale)
{
    // Needed for a zero duration too: a fade still running would overwrite the tint set below.
    m_tintFade.Kill();
    if (duration <= 0.0f)
    {
        m_tint = tint;
        return;
    }
    Handle<Graphic> self(this);
    // Captured once, so an interrupted fade continues from the tint reached so far. From alpha 1
    // to 0, t = 0.25 gives 1 + (0 - 1) * 0.25 = 0.75.
    const render::Color from = m_tint;
    m_tintFade = tween::Float(
                     0.0f, 1.0f, duration,
                     [self, from, tint](float t)
                     {
                         if (Graphic* g = self.Get())
                             g->m_tint = from + (tint - from) * t;
                     },
                     &GetSceneObject())
                     .SetEase(tween::Ease::Linear)
                     .SetUnscaled(ignoreTimeScale)
                     .SetInternal();
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale)
{
    m_alphaFade.Kill();
    if (duration <= 0.0f)
    {
        m_renderAlpha = alpha;
        return;
    }
    Handle<Graphic> self(this);
    m_alphaFade = tween::Float(
                      m_renderAlpha, alpha, duration,
                      [self](float a)
                      {
                          if (Graphic* g = self.Get())
                              g->m_renderAlpha = a;
                      },
                      &GetSceneObject())
                      .SetEase(tween::Ease::Linear)
                      .SetUnscaled(ignoreTimeScale)
                      .SetInternal();
}
} // namespace zorvo::ui
