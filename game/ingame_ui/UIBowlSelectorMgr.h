#pragma once
// The in-game ball switcher's panel: two lists of owned balls, one for the first roll of a turn and one
// for the rolls that follow in it, of which the list of the coming roll shows. The ball-change button
// opens it; a background tap, the rival's turn, the roll going on, the server's echo of a pick, a
// training swap and a forced game end close it. The heads-up display initialises it at every game start.
//
// Offer rule: a ball is offered for FIRST unless it is the ball equipped in the SECOND slot or the
// second basic ball, and for SECOND unless it is the FIRST slot's ball or the first basic ball. An
// inventory that records fewer than two basic balls excludes nothing for the missing one.
//
// The component sits on the panel's object (deactivated until opened); its appear control shows and
// hides it. Ball buttons are made by `makeButton` (the scene's template) under the list's parent.
// Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/DataEnums.h"
#include "game/data/ZorvoProfile.h"
#include "game/data/ZorvoSocketMessages.h"
#include "game/match/ZorvoLaneMaster.h"

#include <array>
#include <functional>
#include <vector>

namespace zorvo
{
class SceneObject;
class UIAppearCtrl;
class UIBowlSelectorCtrl;

class UIBowlSelectorMgr : public Component
{
    ZORVO_CLASS(UIBowlSelectorMgr, Component)

public:
    std::array<Handle<SceneObject>, 2> m_objBG;       // backgrounds of FIRST and SECOND
    Handle<SceneObject> m_buttonBG;                   // the tap-to-close background, shown while open
    std::array<Handle<SceneObject>, 2> m_objBowlList; // list containers
    std::array<Handle<SceneObject>, 2> m_instParent;  // where the ball buttons go
    std::function<UIBowlSelectorCtrl*(SceneObject& parent)> makeButton; // the button template
    std::array<std::vector<netdata::Bowl>, 2> m_listBowl;               // offered balls
    std::vector<Handle<UIBowlSelectorCtrl>> m_listScriptBowlBtn_First, m_listScriptBowlBtn_Second;
    Handle<UIAppearCtrl> m_scriptAppearCtrl;

    // Which owned balls each list offers (the rule above), in inventory order.
    static std::array<std::vector<netdata::Bowl>, 2> OfferLists(const netdata::InventoryBowl& inven);

    void Initialize();
    void ResetList();
    void OnClick_Activate();
    void OnClick_Hide();
    bool IsOpen() const;

    // Handlers. looked up by name: keep as written
    void EVENT_GM_STATE_ENTER(ZorvoLaneMaster::State inState);
    void EVENT_TURN_ACTIVE_PVP(bool localTurn);
    void EVENT_NET_RECEIVE_GAME_EQUIP_BOWL(bool bIsMine, const ZorvoSocket::UserItem& item);
    void EVENT_UI_INGAME_BOWL_SELECTED(const netdata::Bowl& bowl);
    void EVENT_FORCE_GAME_END();

protected:
    void OnDestroy() override;

private:
    void ShowSequence(eBALL_SEQUENCE sequence);
    void HideLists();
    bool m_bRegistered = false;
};
} // namespace zorvo
