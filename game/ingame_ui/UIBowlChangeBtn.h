#pragma once
// The icon of the heads-up display's ball-change button: the ball of the coming roll. In PvP, spare
// and strike games the button shows only in the local player's turn (EVENT_TURN_ACTIVE_PVP); in the
// other modes it keeps the visibility the display gave it. In the tutorial it always shows the
// tutorial ball. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/data/ZorvoProfile.h"
#include "game/data/ZorvoSocketMessages.h"

namespace zorvo
{
namespace ui
{
class Image;
}

class UIBowlChangeBtn : public Component
{
    ZORVO_CLASS(UIBowlChangeBtn, Component)

public:
    Handle<ui::Image> m_imgBtnIcon;

    // The icon of a ball: the sprite named by the ball table's NAME of the ball at level 1 (the
    // tutorial ball's in the tutorial); empty when the table or the picture has none.
    static ZorvoSprite BallIcon(int iBowlID);
    void SetIcon(int iBowlID);

    // Handlers. looked up by name: keep as written
    void EVENT_TURN_ACTIVE_PVP(bool localTurn);
    void EVENT_UI_INGAME_BOWL_CHANGED();
    void EVENT_NET_RECEIVE_GAME_EQUIP_BOWL(bool bIsMine, const ZorvoSocket::UserItem& item);
    void EVENT_UI_INGAME_BOWL_SELECTED(const netdata::Bowl& bowl);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};
} // namespace zorvo
