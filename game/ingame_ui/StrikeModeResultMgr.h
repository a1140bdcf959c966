#pragma once
// The strike challenge's result panel. Each time it is shown: the player's name, the strikes the
// display counted, and a rank request in the game room (EVENT_NET_SEND_RQ_GAME_RANK STRIKE); the rank
// arrives later (EVENT_UI_STRIKEMODE_RANK: the server's zero-based rank + 1, 64-bit) and until then
// the rank text keeps what it showed. Retry: the waiting room again on this canvas; exit: the canvas
// is released. Both send the game idle and the session back to the lobby room. Listens on the bus
// from its first showing. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zorvo
{
namespace ui
{
class Text;
}

class StrikeModeResultMgr : public Component
{
    ZORVO_CLASS(StrikeModeResultMgr, Component)

public:
    Handle<ui::Text> m_textName, m_textPoint, m_textRank;

    void OnClick_Retry();
    void OnClick_Exit();
    void EVENT_UI_STRIKEMODE_RANK();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};
} // namespace zorvo
