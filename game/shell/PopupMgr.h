#pragma once
// Opens popups on bus events. A popup is made from the object template registered for its kind
// (m_arrPopupTemplates, indexed by ePOPUP), placed under the popup canvas ("070.canvas_Pop" unless
// m_canvas is set), given its kind and its dim background, and pushed on the back-key stack (except
// the busy indicator, PROCEEDING).
//
//   EVENT_UI_OPEN_POPUP(kind)                      a popup of that kind; WINNER_BAG / LOSER_BAG are
//                                                  ignored while one of those is open
//   EVENT_UI_OPEN_COMMON_POPUP(kind)               the message popup of that kind
//   EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(text)  the message popup (COMMON) with that text
//   EVENT_UI_OPEN_COMMON_POPUP_WITH_ID(id)         the message popup (COMMON) with that string's text
//
// QUIT_GAME opens only while no quit confirmation is open. A kind without a template (or a template
// without a PopupCtrl) opens nothing and is logged. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/shell/PopupCtrl.h"

#include <functional>
#include <string>
#include <vector>

namespace zorvo
{
class PopupMgr : public Component
{
    ZORVO_CLASS(PopupMgr, Component)

public:
    static constexpr const char* kCanvasName = "070.canvas_Pop"; // looked up by name: keep as written

    Handle<SceneObject> m_canvas;
    std::vector<std::string> m_arrPopupTemplates; // template paths, indexed by ePOPUP
    // Whether a winner or loser bag popup is open (its component lives with the bag popups).
    std::function<bool()> isWinnerLoserBagOpen;
    // LobbyMgr.IsTransitioning: the profile, ranking, achievement and options buttons wait meanwhile.
    std::function<bool()> isTransitioning;

    void EVENT_UI_OPEN_POPUP(ePOPUP ePopupType);
    void EVENT_UI_OPEN_COMMON_POPUP(eCOMMON_POPUP ePopupType);
    void EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(const std::string& strMessage);
    void EVENT_UI_OPEN_COMMON_POPUP_WITH_ID(int strID);

    // The opened popup's controller, or null.
    virtual PopupCtrl* OpenPopup(ePOPUP ePopupType);
    PopupCtrl* OpenCommonPopup(eCOMMON_POPUP eType, const std::string& strMessage);

    void OnClick_UserInfo();
    void OnClick_Ranking();
    void OnClick_Achievement();
    void OnClick_Option();
    void OnClick_Signout();
    void OnClick_Missions_Mail_News();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    PopupCtrl* Make(ePOPUP kind);
    SceneObject* Canvas();
    void OpenUnlessTransitioning(ePOPUP kind);
};
} // namespace zorvo
