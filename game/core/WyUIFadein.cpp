/*
 * Hands both fades to the tween table; the fade-out reports back by handler name, and that handler
 * switches the object off.
 */
#include "game/core/WyUIFadein.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenTable.h"
#include "engine/ui/Graphic.h"
#include "game/core/WyUtilTween.h"

#include <vector>

namespace zorvo
{
// The fade-out tween refers to OnComplete by string, so this registration, the method and that
// string must be renamed together.
ZORVO_CLASS_INFO(WyUIFadein, ZORVO_HANDLER(OnComplete))

void WyUIFadein::OnEnable()
{
    // Start from full alpha (colours kept) so the fade-from ends opaque.
    std::vector<ui::Graphic*> graphics;
    GetSceneObject().GetComponentsInChildren<ui::Graphic>(graphics);
    for (ui::Graphic* g : graphics)
        g->SetAlpha(1.0f);
    tween::TweenTable::FadeFrom(GetSceneObject(),
                                WyUtilTween::AddHash_time(WyUtilTween::AddHash_alpha(0.0f), fadeTime));
}

void WyUIFadein::FadeoutDeactive()
{
    tween::TweenTable::FadeTo(
        GetSceneObject(),
        WyUtilTween::AddHash_oncomplete(WyUtilTween::AddHash_time(WyUtilTween::AddHash_alpha(0.0f), fadeTime),
                                        "OnComplete"));
}

void WyUIFadein::OnComplete()
{
    // The next activation runs OnEnable again, which restores full alpha before fading in.
    GetSceneObject().SetActive(false);
}
} // namespace zorvo
