#include "tests/game/ingame_ui/DialogFixture.h"

namespace zorvo::test
{
// Handlers found by name: keep as written.
// clang-format off
ZORVO_CLASS_INFO(DialogEar,
    ZORVO_HANDLER(EVENT_GOTO_IDLE)
    ZORVO_HANDLER(EVENT_NET_FORCE_GOTO_LOBBY)
    ZORVO_HANDLER(EVENT_NET_SEND_DOUBLE_MODE_STOP)
    ZORVO_HANDLER(EVENT_UI_BUTTON_MATCHING_CANCEL)
    ZORVO_HANDLER(EVENT_TUTORIAL_ENTER_STAGE)
    ZORVO_HANDLER(EVENT_UI_SHOW_NOTI))
// clang-format on
} // namespace zorvo::test
