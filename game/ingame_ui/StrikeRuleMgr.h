#pragma once
// The strike challenge's rules panel: the shared rules panel (EventRulePanel), closed also by the
// game's start (EVENT_STRIKE_MODE_LOAD_DONE). It has no reward rows. Main thread only.

#include "game/ingame_ui/EventRulePanel.h"

namespace zorvo
{
class StrikeRuleMgr : public EventRulePanel
{
    ZORVO_CLASS(StrikeRuleMgr, EventRulePanel)

public:
    void EVENT_STRIKE_MODE_LOAD_DONE() { OnClick_BackButton(); }
};
} // namespace zorvo
