#pragma once
// The ball inventory: the lobby panel behind the menu's BALL item and its two popups.
//
//   BallInvenBasicBallMgr   the row of the two basic balls (the data model's basic list, in the
//                           server's order), refreshed each time it is shown
//   BallInvenGroupMgr       one group of the list: its ids in display order (0 or an id the ball
//                           table lacks at level 1 is left out and the rest close up), four a row
//   BallInvenTopMgr         the two-slot top bar: the focused slot big in the middle, the other small
//                           beside it; a tap on the other slot moves the focus, on the focused one
//                           opens the info popup
//   BallInvenTopMgr2        the tabbed top bar: a tab per slot, the focused slot's ball, and a tool
//                           tip per tab shown on its first five checks (counted in the preferences)
//   BallComparePopupMgr     BALL_INFO_COMPARE: the focused slot's ball (left) beside the tapped one
//                           (right), with select (equip into the focused slot) or only close
//   BallInfoPopupMgr        BALL_INFO: the tapped ball alone
// Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/data/ZorvoSocketMessages.h"
#include "game/shell/ball/BallBtnCtrl.h"
#include "game/shell/ball/BallInfoCtrl.h"

#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace zorvo
{
// Makes a ball button under a parent (the scene's template).
using BallButtonTemplate = std::function<BallBtnCtrl*(SceneObject& parent, int index)>;

class BallInvenBasicBallMgr : public Component
{
    ZORVO_CLASS(BallInvenBasicBallMgr, Component)

public:
    BallButtonTemplate m_template;
    std::array<Handle<SceneObject>, 2> m_parent;
    int m_iTotalAmount = 2;
    std::vector<Handle<BallBtnCtrl>> m_listButton;

    void Create();

protected:
    void OnEnable() override;
};

class BallInvenGroupMgr : public Component
{
    ZORVO_CLASS(BallInvenGroupMgr, Component)

public:
    std::vector<int> m_arrBowlID;
    int m_iGroupIndex = 1;
    Handle<ui::Text> m_textGroup;
    int m_iGroupTextId = 13204; // a format with the group number
    BallButtonTemplate m_template;
    Handle<SceneObject> m_parent;
    std::vector<Handle<BallBtnCtrl>> m_listButton;
    std::vector<int> m_listExistIndex;

    // The local position of the k-th button made.
    static glm::vec2 AllocatePinItemButtonPosition(int k);
    void Create();

protected:
    void OnEnable() override;
};

class BallInvenTopMgr : public Component
{
    ZORVO_CLASS(BallInvenTopMgr, Component)

public:
    static constexpr float kMoveSeconds = 0.3f;
    Handle<SceneObject> m_transInstantiate;
    BallButtonTemplate m_template;
    std::array<Handle<SceneObject>, 2> m_arrObjBar;
    std::array<Handle<SceneObject>, 2> m_arrTweenBar; // may be unset
    glm::vec2 m_transSlotLeft{-300.0f, 0.0f}, m_transSlotMiddle{0.0f, 0.0f}, m_transSlotRight{300.0f, 0.0f};
    glm::vec3 m_vScaleLittle{0.5f, 0.5f, 0.5f};
    std::array<Handle<BallBtnCtrl>, 2> m_arrSlot;

    void Show();
    void OnClick_FirstBall();
    void OnClick_SecondBall();

    // Handlers. looked up by name: keep as written
    void EVENT_UI_BOWLINVEN_BOWL_SELECTED();
    void EVENT_UI_BOWLINVEN_SEQUENCE_FOCUS_CHANGED();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void MoveSlot(int slot, glm::vec2 from, glm::vec2 to, glm::vec3 scaleFrom, glm::vec3 scaleTo);
    void OnClickSlot(eBALL_SEQUENCE slot);
};

class BallInvenTopMgr2 : public Component
{
    ZORVO_CLASS(BallInvenTopMgr2, Component)

public:
    static constexpr int kToolTipShows = 5;
    Handle<SceneObject> m_transInstantiate;
    BallButtonTemplate m_template;
    std::array<Handle<SceneObject>, 2> m_arrObjTab_Selected;
    std::array<Handle<SceneObject>, 2> m_arrObjTab;
    std::array<Handle<SceneObject>, 2> m_arrObjToolTip;
    Handle<BallBtnCtrl> m_button;

    void Create();
    void OnClick_FirstTab();
    void OnClick_SecondTab();
    void OnClick_BowlBtn();
    void SetTabs(eBALL_SEQUENCE slot);
    void CheckToolTip(eBALL_SEQUENCE slot);

    // Handlers. looked up by name: keep as written
    void EVENT_UI_BOWLINVEN_BOWL_SELECTED();
    void EVENT_UI_BOWLINVEN_SEQUENCE_FOCUS_CHANGED();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

class BallComparePopupMgr : public Component
{
    ZORVO_CLASS(BallComparePopupMgr, Component)

public:
    Handle<BallInfoCtrl> m_scriptBowlInfo_Left, m_scriptBowlInfo_Right;
    Handle<SceneObject> m_objSelected; // optional
    Handle<SceneObject> m_objBtnSelect, m_objBtnClose;
    Handle<SceneObject> m_objTextViewFirstBowl, m_objTextViewSecondBowl; // optional
    int m_iLeftBowlID = 0, m_iRightBowlID = 0;

    void Show();
    void OnClick_SwitchFirstSecondBall();
    void OnClick_Select();
    void OnClick_Close();

    // Handlers. looked up by name: keep as written
    void EVENT_NET_RECEIVE_LOBBY_EQUIP_BOWL(const ZorvoSocket::UserItem& bowl);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetCaptions();
    bool m_initialised = false;
};

class BallInfoPopupMgr : public Component
{
    ZORVO_CLASS(BallInfoPopupMgr, Component)

public:
    Handle<BallInfoCtrl> m_scriptBowlInfo;
    Handle<SceneObject> m_objTextViewFirstBowl, m_objTextViewSecondBowl; // optional
    int m_iBowlID = 0;

    void Show();
    void OnClick_SwitchFirstSecondBall();
    void OnClick_Close();
    // The bag operations these reached are never set up in this game: both do nothing.
    void OnClick_Select() {}
    void OnClick_Remove() {}
    void SetButton() {}

protected:
    void Start() override;

private:
    void SetCaptions();
    bool m_initialised = false;
};
} // namespace zorvo
