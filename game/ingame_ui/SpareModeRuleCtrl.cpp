/*
 * Adds the spare tier rows under the panel's parent on its first show, keeping the tier list as a
 * member.
 */
#include "game/ingame_ui/SpareModeRuleCtrl.h"

#include "engine/core/SceneObject.h"
#include "game/ingame_ui/EventModeRewards.h"

namespace zorvo
{
ZORVO_CLASS_INFO(SpareModeRuleCtrl, ZORVO_HANDLER(EVENT_SPARE_MODE_LOAD_DONE))

void SpareModeRuleCtrl::OnFirstShow()
{
    m_listReward = eventmode::SpareTiers();
    SpareModeRewardSlotCtrl::AddRows(m_transParent.Get(), rowTemplate, m_listReward);
}
} // namespace zorvo
