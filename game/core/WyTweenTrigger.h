#pragma once
// Replays a set of tween components when enabled or when started: copies its style and method
// into each, resets them to their beginning, waits its delay (game time; none when 0.01 s or
// less) and then enables and plays each forward.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenComponent.h"

#include <vector>

namespace zorvo
{
class WyTweenTrigger : public Component
{
    ZORVO_CLASS(WyTweenTrigger, Component)
public:
    enum class Trigger
    {
        ON_ENABLE = 0,
        ON_START = 1,
        END = 2,
    };

    float delay = 0.0f; // seconds
    tween::TweenStyle style = tween::TweenStyle::Once;
    tween::TweenMethod method = tween::TweenMethod::EaseIn;
    Trigger trigger = Trigger::ON_ENABLE;
    std::vector<Handle<tween::TweenComponent>> arrayTweener;

protected:
    void OnEnable() override;
    void Start() override;

private:
    void Play();
    Routine PLAY_STATE();
};
} // namespace zorvo
