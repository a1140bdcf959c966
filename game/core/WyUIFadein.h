#pragma once
// Fades a UI element in from transparent each time it is enabled, and out (then deactivates it)
// on request. Every graphic on the object and its descendants takes part.

#include "engine/core/Component.h"

namespace zorvo
{
class WyUIFadein : public Component
{
    ZORVO_CLASS(WyUIFadein, Component)
public:
    float fadeTime = 0.25f; // seconds

    // Fades to transparent over fadeTime, then OnComplete deactivates the object.
    void FadeoutDeactive();
    // The completion named in the fade-out tween.
    void OnComplete();

protected:
    void OnEnable() override;
};
} // namespace zorvo
