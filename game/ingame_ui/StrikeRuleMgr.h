#pragma once
// The strike challenge's rules panel: its scale tween plays forward each time it is shown; its back
// button or the game's start (EVENT_STRIKE_MODE_LOAD_DONE) plays it in reverse and hides the panel
// when the tween's duration has passed. Listens on the bus from its first showing. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zorvo
{
namespace tween
{
class TweenScale;
}

class StrikeRuleMgr : public Component
{
    ZORVO_CLASS(StrikeRuleMgr, Component)

public:
    Handle<tween::TweenScale> m_tweenScale;

    void OnClick_BackButton();
    void EVENT_STRIKE_MODE_LOAD_DONE();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Routine Close();
    RoutineHandle m_closing;
};
} // namespace zorvo
