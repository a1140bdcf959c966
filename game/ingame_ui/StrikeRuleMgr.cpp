/*
 * Registers the load-done event, which closes the panel the same way as its back button.
 */
#include "game/ingame_ui/StrikeRuleMgr.h"

namespace zorvo
{
ZORVO_CLASS_INFO(StrikeRuleMgr, ZORVO_HANDLER(EVENT_STRIKE_MODE_LOAD_DONE))
} // namespace zorvo
