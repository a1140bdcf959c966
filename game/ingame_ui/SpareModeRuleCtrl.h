#pragma once
// The spare challenge's rules panel: the shared rules panel (EventRulePanel), closed also by the
// game's start (EVENT_SPARE_MODE_LOAD_DONE); the first time it is shown it adds one reward tier row
// per tier of the spare event. Main thread only.

#include "game/data/ZorvoSocketMessages.h"
#include "game/ingame_ui/EventRulePanel.h"
#include "game/ingame_ui/SpareModeRewardSlotCtrl.h"

#include <vector>

namespace zorvo
{
class SceneObject;

class SpareModeRuleCtrl : public EventRulePanel
{
    ZORVO_CLASS(SpareModeRuleCtrl, EventRulePanel)

public:
    Handle<SceneObject> m_transParent;
    SpareModeRewardSlotCtrl::RowTemplate rowTemplate;
    std::vector<ZorvoSocket::MetaEventReward> m_listReward;

    void EVENT_SPARE_MODE_LOAD_DONE() { OnClick_BackButton(); }

protected:
    void OnFirstShow() override;
};
} // namespace zorvo
