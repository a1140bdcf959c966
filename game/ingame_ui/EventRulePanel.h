#pragma once
// What the spare and strike challenges' rules panels share: each time the panel is shown its scale
// tween plays forward (and, the first time, the panel's own first-show step runs); its back button,
// or the game's start (each mode's load-done event, handled by the subclass), plays the tween in
// reverse and hides the panel when the tween's duration has passed. A panel that is not on screen
// ignores the close. Listens on the bus from its first showing. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zorvo
{
namespace tween
{
class TweenScale;
}

class EventRulePanel : public Component
{
    ZORVO_CLASS(EventRulePanel, Component)

public:
    Handle<tween::TweenScale> m_tweenScale;

    void OnClick_BackButton();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    // Runs once, at the panel's first showing.
    virtual void OnFirstShow() {}

private:
    Routine Close();
    RoutineHandle m_closing;
    bool m_bFirstRun = true;
};
} // namespace zorvo
