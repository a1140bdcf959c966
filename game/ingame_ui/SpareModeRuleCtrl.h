#pragma once
// The spare challenge's rules panel: each time it is shown its scale tween plays forward, and the
// first time it adds one reward tier row per tier. Its back button, or the game's start
// (EVENT_SPARE_MODE_LOAD_DONE), plays the tween in reverse and hides the panel when the tween's
// duration has passed. Listens on the bus from its first showing. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/ZorvoSocketMessages.h"

#include <functional>
#include <vector>

namespace zorvo
{
class SceneObject;
class SpareModeRewardSlotCtrl;
namespace tween
{
class TweenScale;
}

class SpareModeRuleCtrl : public Component
{
    ZORVO_CLASS(SpareModeRuleCtrl, Component)

public:
    Handle<tween::TweenScale> m_tweenScale;
    Handle<SceneObject> m_transParent;
    std::function<SpareModeRewardSlotCtrl*(SceneObject& parent)> rowTemplate;
    std::vector<ZorvoSocket::MetaEventReward> m_listReward;

    void OnClick_BackButton();
    void EVENT_SPARE_MODE_LOAD_DONE();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Routine Close();
    RoutineHandle m_closing;
    bool m_bFirstRun = true;
};
} // namespace zorvo
