#pragma once
// The pull hint's arrows: a running light through six arrow images. Every kStepSeconds the next
// arrow brightens from kDimAlpha to full in kStepSeconds and stays lit, and the one two steps back
// dims again, so two arrows are lit at a time and the light runs through the six once every 1.2 s.
// Runs while its object is active (restarted each time it is shown). Arrows beyond the sixth stay
// dim. Game time. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <vector>

namespace zorvo
{
namespace tween
{
class TweenAlpha;
}

class ZorvoUIPullArrow : public Component
{
    ZORVO_CLASS(ZorvoUIPullArrow, Component)

public:
    static constexpr int kLitArrows = 6;
    static constexpr float kStepSeconds = 0.2f;
    static constexpr float kDimAlpha = 0.5f;

    std::vector<Handle<tween::TweenAlpha>> arrayTween; // one per arrow image, in the light's order

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Reset();
    void Dim(size_t i);
    Routine Run();
};
} // namespace zorvo
