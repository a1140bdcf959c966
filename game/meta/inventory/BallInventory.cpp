/*
 * Runs the ball inventory's rows, top bars and popups on top of the shared state in BallInvenMgr:
 * the two equipped balls, the focused slot and the last clicked ball. Rows and bars make their
 * buttons through a template set from outside and refill them when enabled. A tap on a focused
 * ball stores its id in ClickedBowl_ID and broadcasts the popup request; the popups read that id
 * in Show. Changes come back as bus events, on which the top bars redraw from the shared state.
 */
#include "game/meta/inventory/BallInventory.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EffectSoundMgr.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/ePOPUP.h"
#include "game/data/ZorvoNetData.h"
#include "game/shell/PopupCtrl.h"

namespace zorvo
{
ZORVO_CLASS_INFO(BallInvenBasicBallMgr)
ZORVO_CLASS_INFO(BallInvenGroupMgr)
// Handlers found by name: keep as written.
// clang-format off
ZORVO_CLASS_INFO(BallInvenTopMgr,
    ZORVO_HANDLER(EVENT_UI_BOWLINVEN_BOWL_SELECTED)
    ZORVO_HANDLER(EVENT_UI_BOWLINVEN_SEQUENCE_FOCUS_CHANGED))
ZORVO_CLASS_INFO(BallInvenTopMgr2,
    ZORVO_HANDLER(EVENT_UI_BOWLINVEN_BOWL_SELECTED)
    ZORVO_HANDLER(EVENT_UI_BOWLINVEN_SEQUENCE_FOCUS_CHANGED))
ZORVO_CLASS_INFO(BallComparePopupMgr,
    ZORVO_HANDLER(EVENT_NET_RECEIVE_LOBBY_EQUIP_BOWL))
ZORVO_CLASS_INFO(BallInfoPopupMgr)
// clang-format on

namespace
{
// Does nothing for an unset or destroyed object, which is what lets the optional captions and
// markers be left out.
void SetOn(const Handle<SceneObject>& o, bool on)
{
    if (SceneObject* object = o.Get())
        object->SetActive(on);
}

// Looks upwards from the component for the popup control and does nothing if there is none.
void ClosePopupOf(Component& c)
{
    if (PopupCtrl* popup = c.GetSceneObject().GetComponentInParent<PopupCtrl>())
        popup->Close();
}

// Prefers the basic list of the profile and falls back to the built-in table when there is no net
// data or the list is too short. The fallback is not range checked, so index must be valid for
// ArrBasicBowlID.
int BasicBall(size_t index)
{
    if (ZorvoNetData::Static != nullptr)
    {
        const auto& basics = ZorvoNetData::PROFILE().invenBowl.m_listBasicBowlID;
        if (index < basics.size())
            return basics[index];
    }
    return BallInvenMgr::ArrBasicBowlID[index];
}
} // namespace

// --- the basic row

void BallInvenBasicBallMgr::Create()
{
    // OnEnable calls this on every showing, so a filled list means the buttons exist already.
    // Without a template nothing is made and the next showing tries again.
    if (!m_listButton.empty() || !m_template)
        return;
    for (int k = 0; k < m_iTotalAmount && k < static_cast<int>(m_parent.size()); ++k)
        if (SceneObject* parent = m_parent[size_t(k)].Get())
            if (BallBtnCtrl* button = m_template(*parent, k))
                m_listButton.emplace_back(button);
}

void BallInvenBasicBallMgr::OnEnable()
{
    Create();
    // The ids are asked for again at each showing, so a changed basic list appears without making
    // new buttons.
    for (size_t k = 0; k < m_listButton.size(); ++k)
        if (BallBtnCtrl* button = m_listButton[k].Get())
            button->SetBowlItemInfo(BasicBall(k), eBALL_BTN_TYPE::NORMAL);
}

// --- a group

glm::vec2 BallInvenGroupMgr::AllocatePinItemButtonPosition(int k)
{
    // Four columns 178 apart, centred on zero, and rows 270 apart going down. For example k = 5 is
    // column 1 of row 1: x = -89, y = -270 + 85.9 = -184.1.
    static constexpr float kX[4] = {-267.0f, -89.0f, 89.0f, 267.0f};
    return {kX[k % 4], static_cast<float>(k / 4) * -270.0f + 85.9f};
}

void BallInvenGroupMgr::Create()
{
    if (!m_listButton.empty())
        return;
    // The title is set before the parent and template are checked, so a group that cannot make
    // buttons still has its heading.
    if (ui::Text* title = m_textGroup.Get())
        title->SetText(BallTextFormat(m_iGroupTextId, m_iGroupIndex));
    SceneObject* parent = m_parent.Get();
    if (parent == nullptr || !m_template)
        return;
    for (size_t i = 0; i < m_arrBowlID.size(); ++i)
    {
        const int id = m_arrBowlID[i];
        // Id 0 and ids without a level 1 row get no button. As k counts the buttons made and not
        // the ids, the next ball takes the free place.
        if (id == 0 || BallInvenMgr::Row(id, 1) == nullptr)
            continue;
        const int k = static_cast<int>(m_listButton.size());
        BallBtnCtrl* button = m_template(*parent, k);
        if (button == nullptr)
            continue;
        ui::RectOf(button->GetSceneObject()).SetAnchoredPosition(AllocatePinItemButtonPosition(k));
        m_listButton.emplace_back(button);
        // Kept parallel to m_listButton so that a button finds its id again. With ids {11, 0, 12},
        // where 11 and 12 have rows, the list becomes {0, 2}: the second button shows the third
        // id.
        m_listExistIndex.push_back(static_cast<int>(i));
    }
}

void BallInvenGroupMgr::OnEnable()
{
    Create();
    // Goes through m_listExistIndex into m_arrBowlID, so the id list must not be shortened or
    // reordered once the buttons are made.
    for (size_t k = 0; k < m_listButton.size(); ++k)
        if (BallBtnCtrl* button = m_listButton[k].Get())
            button->SetBowlItemInfo(m_arrBowlID[size_t(m_listExistIndex[k])], eBALL_BTN_TYPE::NORMAL);
}

// --- the two-slot top bar

void BallInvenTopMgr::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void BallInvenTopMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void BallInvenTopMgr::OnEnable()
{
    Show();
}

// Rebuilds both buttons from nothing, so it can be called repeatedly. The layout is the one for a
// focused first slot: slot 0 full size in the middle, slot 1 small on the right.
void BallInvenTopMgr::Show()
{
    for (Handle<BallBtnCtrl>& slot : m_arrSlot)
    {
        if (BallBtnCtrl* old = slot.Get())
            SceneObject::Destroy(&old->GetSceneObject());
        // Cleared even if the template then fails, so the slot does not keep pointing at the
        // button just destroyed.
        slot = {};
    }
    SceneObject* parent = m_transInstantiate.Get();
    if (parent == nullptr || !m_template)
        return;
    const std::array<glm::vec2, 2> at{m_transSlotMiddle, m_transSlotRight};
    const std::array<int, 2> ids{BallInvenMgr::FirstBowl_ID, BallInvenMgr::SecondBowl_ID};
    for (size_t i = 0; i < 2; ++i)
    {
        BallBtnCtrl* button = m_template(*parent, static_cast<int>(i));
        if (button == nullptr)
            continue;
        ui::RectOf(button->GetSceneObject()).SetAnchoredPosition(at[i]);
        button->GetSceneObject().GetTransform().SetLocalScale(i == 0 ? glm::vec3(1.0f) : m_vScaleLittle);
        // The tap holds a handle and not the bare this, so a tap that comes after the bar is gone
        // is ignored.
        Handle<BallInvenTopMgr> self(this);
        if (ui::Button* tap = button->m_button.Get())
            tap->onClick.AddListener(
                [self, i]
                {
                    if (BallInvenTopMgr* bar = self.Get())
                        i == 0 ? bar->OnClick_FirstBall() : bar->OnClick_SecondBall();
                });
        button->SetBowlItemInfo(ids[i], eBALL_BTN_TYPE::TOP);
        m_arrSlot[i] = button;
    }
}

// Puts the button at its starting place and size, then blends both with one value t from 0 to 1.
// Halfway from x = -300 to 0 and from scale 0.5 to 1, the button is at x = -150 with scale 0.75.
void BallInvenTopMgr::MoveSlot(int slot, glm::vec2 from, glm::vec2 to, glm::vec3 scaleFrom, glm::vec3 scaleTo)
{
    BallBtnCtrl* button = m_arrSlot[size_t(slot)].Get();
    if (button == nullptr)
        return;
    SceneObject& o = button->GetSceneObject();
    // A move still running has to end first, or two tweens would write the same position and
    // scale.
    tween::KillTweens(o);
    Handle<SceneObject> h(&o);
    ui::RectOf(o).SetAnchoredPosition(from);
    o.GetTransform().SetLocalScale(scaleFrom);
    tween::Float(
        0.0f, 1.0f, kMoveSeconds,
        [h, from, to, scaleFrom, scaleTo](float t)
        {
            if (SceneObject* object = h.Get())
            {
                ui::RectOf(*object).SetAnchoredPosition(from + (to - from) * t);
                object->GetTransform().SetLocalScale(scaleFrom + (scaleTo - scaleFrom) * t);
            }
        },
        &o);
}

void BallInvenTopMgr::EVENT_UI_BOWLINVEN_BOWL_SELECTED()
{
    const std::array<int, 2> ids{BallInvenMgr::FirstBowl_ID, BallInvenMgr::SecondBowl_ID};
    for (size_t i = 0; i < 2; ++i)
        if (BallBtnCtrl* button = m_arrSlot[i].Get())
            button->SetBowlItemInfo(ids[i], eBALL_BTN_TYPE::TOP);
}

// Slides both slots one place along: focusing the first moves slot 0 from left to middle and slot
// 1 from middle to right, focusing the second does the reverse. The starting places are fixed and
// assume the other slot had the focus before, so a repeated event plays the slide again.
void BallInvenTopMgr::EVENT_UI_BOWLINVEN_SEQUENCE_FOCUS_CHANGED()
{
    const size_t focus = BallInvenMgr::IsFirstSequence() ? 0 : 1;
    SetOn(m_arrObjBar[focus], true);
    SetOn(m_arrObjBar[1 - focus], false);
    if (SceneObject* bar = m_arrTweenBar[focus].Get())
    {
        tween::KillTweens(*bar);
        tween::Scale(*bar, glm::vec3(1.0f), kMoveSeconds);
    }
    const glm::vec3 one(1.0f);
    if (focus == 0)
    {
        MoveSlot(0, m_transSlotLeft, m_transSlotMiddle, m_vScaleLittle, one);
        MoveSlot(1, m_transSlotMiddle, m_transSlotRight, one, m_vScaleLittle);
    }
    else
    {
        MoveSlot(0, m_transSlotMiddle, m_transSlotLeft, one, m_vScaleLittle);
        MoveSlot(1, m_transSlotRight, m_transSlotMiddle, m_vScaleLittle, one);
    }
}

void BallInvenTopMgr::OnClickSlot(eBALL_SEQUENCE slot)
{
    // A tap on the small ball only moves the focus; the popup needs a further tap once that slot
    // is focused.
    if (BallInvenMgr::m_eCurBowlSequence != slot)
    {
        BallInvenMgr::ChangeFocusedSequence();
        return;
    }
    // Must be set before the broadcast, because the info popup takes its ball from ClickedBowl_ID.
    BallInvenMgr::ClickedBowl_ID = BallInvenMgr::SlotBowl(slot);
    WyEventListener::Broadcast("EVENT_UI_OPEN_POPUP", {ePOPUP::BALL_INFO});
}

void BallInvenTopMgr::OnClick_FirstBall()
{
    OnClickSlot(eBALL_SEQUENCE::FIRST);
}

void BallInvenTopMgr::OnClick_SecondBall()
{
    OnClickSlot(eBALL_SEQUENCE::SECOND);
}

// --- the tabbed top bar

void BallInvenTopMgr2::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void BallInvenTopMgr2::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

// Makes the single ball button once; m_button both holds it and marks that it exists. A missing
// template or parent leaves it unset for the next enable.
void BallInvenTopMgr2::Create()
{
    if (m_button.Get() || !m_template)
        return;
    SceneObject* parent = m_transInstantiate.Get();
    if (parent == nullptr)
        return;
    BallBtnCtrl* button = m_template(*parent, 0);
    if (button == nullptr)
        return;
    m_button = button;
    Handle<BallInvenTopMgr2> self(this);
    if (ui::Button* tap = button->m_button.Get())
        tap->onClick.AddListener(
            [self]
            {
                if (BallInvenTopMgr2* bar = self.Get())
                    bar->OnClick_BowlBtn();
            });
}

void BallInvenTopMgr2::OnEnable()
{
    Create();
    SetTabs(eBALL_SEQUENCE::FIRST);
    CheckToolTip(eBALL_SEQUENCE::FIRST);
}

// Takes the tab from the argument but the ball from the current focus, so the two agree only if
// the caller passes the focused slot.
void BallInvenTopMgr2::SetTabs(eBALL_SEQUENCE slot)
{
    const size_t on = slot == eBALL_SEQUENCE::FIRST ? 0 : 1;
    SetOn(m_arrObjTab_Selected[on], true);
    SetOn(m_arrObjTab[on], true);
    SetOn(m_arrObjTab_Selected[1 - on], false);
    SetOn(m_arrObjTab[1 - on], false);
    if (BallBtnCtrl* button = m_button.Get())
        button->SetBowlItemInfo(BallInvenMgr::CurSequenceBowl(), eBALL_BTN_TYPE::TOP);
}

void BallInvenTopMgr2::CheckToolTip(eBALL_SEQUENCE slot)
{
    SetOn(m_arrObjToolTip[0], false);
    SetOn(m_arrObjToolTip[1], false);
    const std::string_view key =
        slot == eBALL_SEQUENCE::FIRST ? PrefsMgr::strToolTip_FirstBowl : PrefsMgr::strToolTip_SecondBowl;
    const int count = PrefsMgr::Instance().GetInt(key, 0);
    // The stored count starts at 0 and rises with each tip shown. The fifth check reads 4, shows
    // the tip and stores 5; the sixth reads 5 and shows nothing.
    if (count < kToolTipShows)
    {
        SetOn(m_arrObjToolTip[slot == eBALL_SEQUENCE::FIRST ? 0 : 1], true);
        PrefsMgr::Instance().SetInt(key, count + 1);
    }
}

void BallInvenTopMgr2::OnClick_FirstTab()
{
    BallInvenMgr::ChangeFocusedSequence();
    CheckToolTip(eBALL_SEQUENCE::FIRST);
}

void BallInvenTopMgr2::OnClick_SecondTab()
{
    BallInvenMgr::ChangeFocusedSequence();
    CheckToolTip(eBALL_SEQUENCE::SECOND);
}

void BallInvenTopMgr2::OnClick_BowlBtn()
{
    BallInvenMgr::ClickedBowl_ID = BallInvenMgr::CurSequenceBowl();
    WyEventListener::Broadcast("EVENT_UI_OPEN_POPUP", {ePOPUP::BALL_INFO});
}

void BallInvenTopMgr2::EVENT_UI_BOWLINVEN_BOWL_SELECTED()
{
    if (BallBtnCtrl* button = m_button.Get())
        button->SetBowlItemInfo(BallInvenMgr::CurSequenceBowl(), eBALL_BTN_TYPE::TOP);
}

void BallInvenTopMgr2::EVENT_UI_BOWLINVEN_SEQUENCE_FOCUS_CHANGED()
{
    SetTabs(BallInvenMgr::m_eCurBowlSequence);
}

// --- the compare popup

void BallComparePopupMgr::Start()
{
    Show();
}

void BallComparePopupMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void BallComparePopupMgr::Show()
{
    // Guards the one-time work: Show may run again, and the listener and the panels' Initialize
    // must not be repeated with it.
    if (!m_initialised)
    {
        m_initialised = true;
        WyEventListener::AddListener(StaticClass(), this, "EVENT_");
        for (Handle<BallInfoCtrl>* panel : {&m_scriptBowlInfo_Left, &m_scriptBowlInfo_Right})
            if (BallInfoCtrl* info = panel->Get())
                info->Initialize();
    }
    m_iLeftBowlID = BallInvenMgr::CurSequenceBowl();
    if (BallInfoCtrl* left = m_scriptBowlInfo_Left.Get())
    {
        // The id and flags are set ahead of RefreshInfo so that they already describe this ball
        // while it runs.
        left->m_iBowlID = m_iLeftBowlID;
        left->m_bIsLeft = true;
        left->m_bIsStore = false;
        left->RefreshInfo(m_iLeftBowlID);
    }
    // All three go off first, because an earlier Show or an equip reply may have left one of them
    // on.
    SetOn(m_objSelected, false);
    SetOn(m_objBtnSelect, false);
    SetOn(m_objBtnClose, false);
    m_iRightBowlID = BallInvenMgr::ClickedBowl_ID;
    bool closeOnly = false;
    if (BallInfoCtrl* right = m_scriptBowlInfo_Right.Get())
    {
        right->m_iBowlID = m_iRightBowlID;
        right->m_bIsLeft = false;
        right->m_bIsStore = false;
        right->RefreshInfo(m_iRightBowlID);
        const BallBtnCtrl* button = right->m_scriptBowlBtn.Get();
        closeOnly = button && button->m_eBallCondition == eBALL_CONDITION::LOCKED;
    }
    // A ball that is not locked is still refused if it is the basic ball of the other slot. With
    // the first slot focused, BasicBall(1) gets only the close button while BasicBall(0) can be
    // selected; with the second slot focused it is the other way round.
    if (!closeOnly)
        closeOnly =
            BallInvenMgr::IsFirstSequence() ? m_iRightBowlID == BasicBall(1) : m_iRightBowlID == BasicBall(0);
    SetOn(closeOnly ? m_objBtnClose : m_objBtnSelect, true);
    SetCaptions();
}

// The caption names the ball the swap leads to, so it is the opposite of the one on show.
void BallComparePopupMgr::SetCaptions()
{
    const bool leftIsFirst = BallInvenMgr::IsFirstBowl(m_iLeftBowlID);
    SetOn(m_objTextViewFirstBowl, !leftIsFirst);
    SetOn(m_objTextViewSecondBowl, leftIsFirst);
}

void BallComparePopupMgr::OnClick_SwitchFirstSecondBall()
{
    // This moves the focus of the whole inventory, not just of the popup: the left ball is then
    // read back from the newly focused slot.
    BallInvenMgr::ChangeFocusedSequence();
    m_iLeftBowlID = BallInvenMgr::CurSequenceBowl();
    if (BallInfoCtrl* left = m_scriptBowlInfo_Left.Get())
        left->RefreshInfo(m_iLeftBowlID);
    SetCaptions();
}

void BallComparePopupMgr::OnClick_Select()
{
    BallInvenMgr::SetSelectedBowl(m_iRightBowlID);
    WyEventListener::Broadcast("EVENT_TUTORIAL_BUTTON_CLICKED", {BallInvenMgr::STEP5_SELECT_BOWL});
    // Without a sound manager the selection goes through silently.
    if (EffectSoundMgr::instance.Get())
        EffectSoundMgr::Instance().PlaySound(eEFFECT_SOUND::SELECT, false);
    OnClick_Close();
}

void BallComparePopupMgr::OnClick_Close()
{
    ClosePopupOf(*this);
}

// Turns the select button into the equipped mark. The reply's ball is not looked at, so any equip
// reply does this.
void BallComparePopupMgr::EVENT_NET_RECEIVE_LOBBY_EQUIP_BOWL(const ZorvoSocket::UserItem& /*bowl*/)
{
    SetOn(m_objSelected, true);
    SetOn(m_objBtnSelect, false);
}

// --- the info popup

void BallInfoPopupMgr::Start()
{
    Show();
}

void BallInfoPopupMgr::Show()
{
    if (!m_initialised)
    {
        m_initialised = true;
        if (BallInfoCtrl* info = m_scriptBowlInfo.Get())
            info->Initialize();
    }
    // Show takes the clicked ball, while the swap below takes the focused slot's ball; both then
    // go through SetCaptions and RefreshInfo.
    m_iBowlID = BallInvenMgr::ClickedBowl_ID;
    SetCaptions();
    if (BallInfoCtrl* info = m_scriptBowlInfo.Get())
    {
        info->m_iBowlID = m_iBowlID;
        info->m_bIsLeft = false;
        info->m_bIsStore = false;
        info->RefreshInfo(m_iBowlID);
    }
}

void BallInfoPopupMgr::SetCaptions()
{
    const bool isFirst = BallInvenMgr::IsFirstBowl(m_iBowlID);
    SetOn(m_objTextViewFirstBowl, !isFirst);
    SetOn(m_objTextViewSecondBowl, isFirst);
}

void BallInfoPopupMgr::OnClick_SwitchFirstSecondBall()
{
    BallInvenMgr::ChangeFocusedSequence();
    m_iBowlID = BallInvenMgr::CurSequenceBowl();
    SetCaptions();
    if (BallInfoCtrl* info = m_scriptBowlInfo.Get())
        info->RefreshInfo(m_iBowlID);
}

void BallInfoPopupMgr::OnClick_Close()
{
    ClosePopupOf(*this);
}
} // namespace zorvo
