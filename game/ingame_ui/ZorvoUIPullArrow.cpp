/*
 * Runs a light through the arrow images by restarting one alpha tween per step. Enabling resets
 * the arrows to dim and starts the Run routine, which loops until OnDisable stops it.
 */
#include "game/ingame_ui/ZorvoUIPullArrow.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenComponent.h"
#include "engine/ui/Graphic.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoUIPullArrow, )

void ZorvoUIPullArrow::OnEnable()
{
    Reset();
    StopRoutine("Run");
    StartRoutine(Run(), "Run");
}

void ZorvoUIPullArrow::OnDisable()
{
    StopAllRoutines();
}

void ZorvoUIPullArrow::Dim(size_t i)
{
    tween::TweenAlpha* t = i < arrayTween.size() ? arrayTween[i].Get() : nullptr;
    if (t == nullptr)
        return;
    // The tween is switched off before the colour is set, so it cannot write its own alpha over
    // the dim one.
    t->SetEnabled(false);
    if (ui::Graphic* g = t->GetSceneObject().GetComponent<ui::Graphic>())
        g->SetColor(render::Color(1.0f, 1.0f, 1.0f, kDimAlpha));
}

void ZorvoUIPullArrow::Reset()
{
    for (size_t i = 0; i < arrayTween.size(); ++i)
    {
        if (tween::TweenAlpha* t = arrayTween[i].Get())
        {
            t->method = tween::TweenMethod::Linear;
            t->style = tween::TweenStyle::Once;
            t->from = kDimAlpha;
            t->to = 1.0f;
            t->duration = kStepSeconds;
        }
        Dim(i);
    }
}

Routine ZorvoUIPullArrow::Run()
{
    if (arrayTween.size() < static_cast<size_t>(kLitArrows))
        co_return; // not enough arrows for the light
    for (int k = 0;; ++k)
    {
        if (tween::TweenAlpha* t = arrayTween[static_cast<size_t>(k % kLitArrows)].Get())
        {
            t->SetEnabled(false);
            t->ResetToBeginning();
            t->PlayForward();
        }
        // At k = 7 arrow 1 lights and arrow 5 dims. Adding kLitArrows keeps the index from going
        // negative at k = 1, where -1 becomes 5.
        if (k >= 1)
            Dim(static_cast<size_t>((k - 2 + kLitArrows) % kLitArrows));
        co_await WaitSeconds{kStepSeconds};
    }
}
} // namespace zorvo
