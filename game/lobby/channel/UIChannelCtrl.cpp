/*
 * Runs one stage card: fills it from the stage table and the player's profile, places it relative
 * to the focused slot and animates it. RefreshStageInfo comes first, since the other methods rely
 * on the stage, index and tour it stores. In a drag, Follow chases the offset that OnSwiping adds
 * up, then Settle takes over and eases the card to its slot; both write the position, so one
 * replaces the other, while Scale runs beside them and sizes the card from where it is. The lock
 * check decides whether Start is shown, and Start leads to match making through the carousel.
 */
#include "game/lobby/channel/UIChannelCtrl.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimation.h"
#include "game/core/EffectSoundMgr.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/ZorvoGlobal.h"
#include "game/core/eCENTER_NOTI.h"
#include "game/core/ui/UiPictures.h"
#include "game/core/ui/UiTheme.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoTableManager.h"
#include "game/lobby/LobbyMgr.h"
#include "game/lobby/channel/UIChannelMgr.h"
#include "game/lobby/channel/UIOilzoneDetailCtrl.h"

#include <glm/common.hpp>

#include <algorithm>
#include <any>
#include <cmath>
#include <string>

namespace zorvo
{
// Handlers found by name: keep as written.
// clang-format off
ZORVO_CLASS_INFO(UIChannelCtrl,
    ZORVO_HANDLER(EVENT_UI_STATE)
    ZORVO_HANDLER(EVENT_UI_MENU_ICON_CLICKED)
    ZORVO_HANDLER(EVENT_ACTIVATE_CAP)
    ZORVO_HANDLER(EVENT_STAGE_SLOT_MOVE_LEFT)
    ZORVO_HANDLER(EVENT_STAGE_SLOT_MOVE_RIGHT)
    ZORVO_HANDLER(EVENT_NET_ENTER_LOBBY)
    ZORVO_HANDLER(EVENT_NET_LEAVE_LOBBY))
// clang-format on

namespace
{
constexpr float kFollowRate = 0.1f; // per frame
constexpr float kScaleFar = 3.5f;   // card spaces at which the scale reaches its floor
constexpr float kScaleFloor = 0.7f;

// Table cells may hold different number kinds. Fractions are cut toward zero (2.9 gives 2), and a
// cell that is not a number counts as 0.
int64_t IntOf(const Value& v)
{
    if (v.GetKind() == Value::Kind::Int)
        return v.AsInt();
    if (v.GetKind() == Value::Kind::Float)
        return static_cast<int64_t>(v.AsFloat());
    if (v.GetKind() == Value::Kind::Double)
        return static_cast<int64_t>(v.AsDouble());
    return 0;
}

std::string StringOf(const Value& v)
{
    return v.GetKind() == Value::Kind::String ? v.AsString() : std::string();
}

void Show(const Handle<SceneObject>& h, bool on)
{
    if (SceneObject* o = h.Get())
        o->SetActive(on);
}

void SetText(const Handle<ui::Text>& h, std::string text)
{
    if (ui::Text* t = h.Get())
        t->SetText(std::move(text));
}

std::string TableString(int id)
{
    return ZorvoTableManager::Static != nullptr ? ZorvoTableManager::Static->GetString(id) : std::string();
}

// Remembers the tour and stars the player starts from (the tour map reads them).
void SaveStartingPoint()
{
    const netdata::Profile& profile = ZorvoNetData::PROFILE();
    PrefsMgr& prefs = PrefsMgr::Instance();
    prefs.SaveOpenTour(static_cast<int>(profile.tour()));
    prefs.SavePrevStarCnt(profile.GetTotalStarCount());
    prefs.SaveFinalOpenTour(static_cast<int>(profile.tour()));
}
} // namespace

void UIChannelCtrl::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    if (m_rectTrans.Get() == nullptr)
        m_rectTrans = GetSceneObject().GetComponent<ui::RectTransform>();
    GetSceneObject().SetActive(true);
    if (ui::Button* start = m_buttonStart.Get())
    {
        // The click handler holds a handle instead of a bare pointer and looks the card up at each
        // tap, so a tap after the card is gone does nothing.
        Handle<UIChannelCtrl> self(this);
        start->onClick.AddListener(
            [self]
            {
                if (UIChannelCtrl* card = self.Get())
                    card->OnTryEnterMatching();
            });
    }
}

void UIChannelCtrl::OnDisable()
{
    // Routines stop with the object; an unlock effect cut short gives input back.
    m_follow = m_settle = m_scale = m_unlock = {};
    // Only the card that sent the block lifts it. Without this, hiding the card during its unlock
    // effect would leave the swipe input blocked, because the rest of UnlockEffect no longer runs.
    if (m_bInputHeld)
    {
        m_bInputHeld = false;
        WyEventListener::Broadcast("EVENT_UI_PREVENT_INPUT", {false});
    }
}

void UIChannelCtrl::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

glm::vec3 UIChannelCtrl::Position() const
{
    return GetSceneObject().GetTransform().GetLocalPosition();
}

void UIChannelCtrl::SetPosition(glm::vec3 p)
{
    GetSceneObject().GetTransform().SetLocalPosition(p);
}

void UIChannelCtrl::SetScale(float s)
{
    GetSceneObject().GetTransform().SetLocalScale(glm::vec3(s, s, 1.0f));
}

// The cards share this one selection, so each caller makes sure that its card is focused before
// writing.
void UIChannelCtrl::WriteSelectedStage() const
{
    if (ZorvoNetData::Static != nullptr)
        ZorvoNetData::STAGE_INFO().SetSelectedStageID(m_iStageID);
}

void UIChannelCtrl::RefreshStageInfo(UIChannelMgr* scriptChannelMgr, int iStageIndex, int iFocusedSlot,
                                     bool /*bLocked*/)
{
    if (ZorvoNetData::Static == nullptr)
        return;
    const netdata::StageInfo& stages = ZorvoNetData::STAGE_INFO();
    const netdata::Profile& profile = ZorvoNetData::PROFILE();
    m_scriptChannelMgr = scriptChannelMgr;
    m_iIndexOfThisSlot = iStageIndex;
    m_iStageID = stages.GetStageID(iStageIndex);
    // Reads m_iStageID at each call, so the ID has to be set before the first lookup.
    const auto info = [&](eALLEY_DATA field) { return stages.GetStageInfo(m_iStageID, field); };
    if (ui::Image* icon = m_imageChannel.Get())
        icon->SetSprite(std::string(kit::UiPictures::StageCardFolder) + std::to_string(m_iStageID));

    m_iTour = static_cast<int>(IntOf(info(eALLEY_DATA::TOUR)));
    SetText(m_textTour, "TOUR " + std::to_string(m_iTour));

    // Stars won here against the stage's maximum (a table without a maximum shows an empty gauge).
    m_uiCurStarOfThisAlley = profile.GetTrophyOfEachAlley(m_iStageID);
    m_iMaxStarOfThisAlley = static_cast<int>(IntOf(info(eALLEY_DATA::MAX_TROPHY)));
    SetText(m_textTrophyCurAlley, std::to_string(m_uiCurStarOfThisAlley));
    SetText(m_textMaxTrophyCurAlley, " / " + std::to_string(m_iMaxStarOfThisAlley));
    // The casts keep the fraction, which integer division would drop: 45 of 60 stars gives 0.75.
    // More stars than the maximum still show a full gauge.
    if (ui::Slider* gauge = m_sliderTrophy.Get())
        gauge->SetValue(m_iMaxStarOfThisAlley > 0
                            ? std::min(1.0f, static_cast<float>(m_uiCurStarOfThisAlley) /
                                                 static_cast<float>(m_iMaxStarOfThisAlley))
                            : 0.0f,
                        false);

    SetText(m_textChName, StringOf(info(eALLEY_DATA::NAME_FRONT)));
    SetText(m_textClubName, StringOf(info(eALLEY_DATA::NAME_BACK)));
    const int64_t win = IntOf(info(eALLEY_DATA::WIN_TROPHY));
    // A gain gets its plus sign here (3 becomes "+3", 0 stays "0"), while the loss below is
    // printed with whatever sign the table holds.
    SetText(m_textRewardStarWin, (win > 0 ? "+" : "") + std::to_string(win));
    SetText(m_textRewardStarLose, std::to_string(IntOf(info(eALLEY_DATA::LOSE_TROPHY))));
    ActivateCap(eCAP_TYPE::REWARDS);

    // A count other than 5 or 3, including the 0 from a cell that is not a number, gets the
    // kTextFrame10 text.
    const int64_t frames = IntOf(info(eALLEY_DATA::FRAME));
    SetText(m_textRules_Frame, TableString(frames == 5   ? kTextFrame5
                                           : frames == 3 ? kTextFrame3
                                                         : kTextFrame10));
    SetText(m_textRules_Description, StringOf(info(eALLEY_DATA::DESCRIPTION)));
    SetText(m_textRewardCoin, ZorvoGlobal::SeperateText3UnitByComma(IntOf(info(eALLEY_DATA::WIN_MONEY))));

    // Cleared first, so a card refreshed for a stage without zones does not keep the previous
    // stage's list. The pointer form of any_cast gives null for another type instead of throwing.
    m_arrOilzoneType.clear();
    const Value zones = info(eALLEY_DATA::OIL_ZONE);
    if (zones.GetKind() == Value::Kind::Object)
        if (const auto* list = std::any_cast<std::vector<int>>(&zones.AsObject()))
            m_arrOilzoneType = *list;
    if (UIOilzoneDetailCtrl* oil = m_scriptOilzoneDetail.Get())
        oil->RefreshOilzoneInfo(&m_arrOilzoneType);

    IsFocused = iStageIndex == iFocusedSlot;
    if (IsFocused)
        WriteSelectedStage();
    SetScale(IsFocused ? 1.0f : UIChannelMgr::m_fSlotScaleNotFocused);

    const int64_t fee = IntOf(info(eALLEY_DATA::BET_MONEY));
    // A balance equal to the fee is enough: 500 coins pay a fee of 500. OnTryEnterMatching reads
    // this flag, so it goes by the coins held at the last refresh.
    m_bNotEnoughMoney = profile.coin() < fee;
    if (ui::Text* t = m_textEntryFee.Get())
    {
        t->SetText(ZorvoGlobal::SeperateText3UnitByComma(fee));
        t->SetColor(m_bNotEnoughMoney ? kit::Theme().danger : render::Color(1.0f));
    }

    glm::vec3 p = Position();
    // The focused card lies at x 0 and the others at whole spaces from it: index 4 with slot 2
    // focused is two spaces to the right, index 1 is one to the left.
    p.x = UIChannelMgr::m_fSlotSpaceBetween * static_cast<float>(iStageIndex - iFocusedSlot);
    SetPosition(p);
    m_vOriginPos = p;

    // Follow takes the card's current position as its origin, so it must start after the card has
    // been placed.
    if (MyGlobals::UseSwipe)
    {
        StartFollow();
        StartScale();
    }
    // Comes last because ActivateCap above may have shown the coin particle by the previous lock
    // state; a card found locked hides it again here.
    CheckLockedCondition();
}

// Sorts the card into one of three states: open, locked, or open with its unlock effect still to
// play. The last one starts out looking locked, with the lock shown and Start hidden, and
// UnlockEffect then opens it.
void UIChannelCtrl::CheckLockedCondition()
{
    if (ZorvoNetData::Static == nullptr)
        return;
    const netdata::Profile& profile = ZorvoNetData::PROFILE();
    const int tour = static_cast<int>(profile.tour());
    const int64_t unlockStars =
        IntOf(ZorvoNetData::STAGE_INFO().GetStageInfo(m_iStageID, eALLEY_DATA::UNLOCK_TROPHY));
    IsLocked = tour < m_iTour;
    // Due when the player is exactly on this card's tour and the saved tour is still behind it:
    // tour 3, card 3 and saved 2 plays the effect, saved 3 does not. A stage that needs no stars
    // never plays it.
    const bool unlockDue = unlockStars >= 1 && m_iTour == tour &&
                           PrefsMgr::Instance().GetInt(PrefsMgr::strOpenAlley, 0) < m_iTour;
    if (!IsLocked && !unlockDue)
    {
        Show(m_objLock, false);
        if (ui::Button* start = m_buttonStart.Get())
            start->GetSceneObject().SetActive(true);
        return;
    }
    Show(m_objLock, true);
    if (ui::Text* t = m_textUnlockCondition.Get())
    {
        // The tours open by the player's total stars: what is missing is counted from them.
        const int64_t total = profile.star();
        // With 120 stars needed and 90 held, 30 are missing; 150 held gives 0 rather than a
        // negative count.
        const int64_t missing = std::max<int64_t>(unlockStars - total, 0);
        const ValueList args{Value(missing), Value(total), Value(unlockStars)};
        t->SetText(ZorvoTableManager::Static != nullptr
                       ? ZorvoTableManager::Static->GetString(kTextUnlockCondition, args)
                       : std::string());
    }
    if (ui::Button* start = m_buttonStart.Get())
        start->GetSceneObject().SetActive(false);
    Show(m_objCoinParticle, false);
    if (unlockDue)
    {
        // A refresh during the effect starts it over, so two runs never overlap.
        if (m_unlock.IsValid())
            StopRoutine(m_unlock);
        m_unlock = StartRoutine(UnlockEffect(), "UnlockEffect");
        return;
    }
    Show(m_objDarkBG, false);
    Show(m_objUnlockParticle, false);
    if (ui::UIAnimation* anim = m_animatorUnlock.Get())
        anim->SetEnabled(false);
}

Routine UIChannelCtrl::UnlockEffect()
{
    // A routine's first step runs inside StartRoutine, so this wait puts the input block after the
    // refresh that started the effect.
    co_await NextTick{};
    // Set before the broadcast and cleared before the release at the end, so OnDisable knows
    // whether a block is still owed a release and does not send a second one.
    m_bInputHeld = true;
    WyEventListener::Broadcast("EVENT_UI_PREVENT_INPUT", {true});
    Show(m_objDarkBG, true);
    Show(m_objUnlockParticle, true);
    if (ui::UIAnimation* anim = m_animatorUnlock.Get())
        anim->SetEnabled(true);
    co_await WaitSeconds{kUnlockSeconds};
    if (ui::Button* start = m_buttonStart.Get())
        start->GetSceneObject().SetActive(true);
    WyEventListener::Broadcast("EVENT_UI_SHOW_NOTI", {eCENTER_NOTI::NEW_ALLEY_OPENED, eNOTI_POSITION::TOP});
    // Saved only after the full wait, so an effect cut short does not record the new starting
    // point here.
    SaveStartingPoint();
    Show(m_objLock, false);
    m_bInputHeld = false;
    WyEventListener::Broadcast("EVENT_UI_PREVENT_INPUT", {false});
}

// Shows the side whose index equals the enum value and hides the rest. m_arrObjDetails is indexed
// by the size of m_arrObjCaps, so it needs at least as many entries.
void UIChannelCtrl::ActivateCap(eCAP_TYPE eType)
{
    for (size_t i = 0; i < m_arrObjCaps.size(); ++i)
    {
        Show(m_arrObjCaps[i], static_cast<int>(i) == static_cast<int>(eType));
        Show(m_arrObjDetails[i], static_cast<int>(i) == static_cast<int>(eType));
    }
    if (eType == eCAP_TYPE::REWARDS && !IsLocked)
        Show(m_objCoinParticle, true);
}

// Takes the new focus from the carousel. With swiping on, the card eases to its slot; otherwise it
// jumps there and its scale is set at once, as no Scale routine does it. Only the focused card
// keeps its oil zone view updating.
void UIChannelCtrl::MoveSlot(bool /*bLeft*/, int iFocusedSlot)
{
    IsFocused = m_iIndexOfThisSlot == iFocusedSlot;
    if (IsFocused)
        WriteSelectedStage();
    if (MyGlobals::UseSwipe)
        StartSettle(iFocusedSlot);
    else
    {
        glm::vec3 p = Position();
        p.x = UIChannelMgr::m_fSlotSpaceBetween * static_cast<float>(m_iIndexOfThisSlot - iFocusedSlot);
        SetPosition(p);
        SetScale(IsFocused ? 1.0f : UIChannelMgr::m_fSlotScaleNotFocused);
    }
    if (UIOilzoneDetailCtrl* oil = m_scriptOilzoneDetail.Get())
    {
        if (IsFocused)
        {
            oil->RefreshOilzoneInfo(&m_arrOilzoneType);
            oil->StartUpdate();
        }
        else
            oil->StopUpdate();
    }
}

// Ends whichever routine is writing the position. Scale is left running, since it only reads the
// position and has to track the next movement as well.
void UIChannelCtrl::StopMoving()
{
    for (RoutineHandle* h : {&m_follow, &m_settle})
    {
        if (h->IsValid())
            StopRoutine(*h);
        *h = {};
    }
}

void UIChannelCtrl::StartFollow()
{
    StopMoving();
    m_follow = StartRoutine(Follow(), "Follow");
}

void UIChannelCtrl::StartSettle(int iFocusedSlot)
{
    StopMoving();
    m_settle = StartRoutine(Settle(iFocusedSlot), "Settle");
}

void UIChannelCtrl::StartScale()
{
    if (m_scale.IsValid())
        StopRoutine(m_scale);
    m_scale = StartRoutine(Scale(), "Scale");
}

void UIChannelCtrl::OnSwipeStart()
{
    if (!MyGlobals::UseSwipe)
        return;
    StartFollow(); // stops the settling too
    StartScale();
}

// Only adds to the target offset; Follow does the moving. Several calls between two frames
// therefore add up and none is lost.
void UIChannelCtrl::OnSwiping(glm::vec3 vSwipeDelta)
{
    m_vDeltaPos += vSwipeDelta;
}

void UIChannelCtrl::OnSwipeDone(int iFocusedSlot)
{
    StartSettle(iFocusedSlot);
}

Routine UIChannelCtrl::Follow()
{
    // Drops what the last drag left over and starts from where the card is now, so catching a card
    // that is still settling does not make it jump.
    m_vDeltaPos = glm::vec3(0.0f);
    m_vOriginPos = Position();
    for (;;)
    {
        // Covers a tenth of the remaining distance each frame: with the target 100 away the card
        // moves 10, then 9, then 8.1, trailing the finger smoothly. The pace depends on the frame
        // rate.
        SetPosition(glm::mix(Position(), m_vOriginPos + m_vDeltaPos, kFollowRate));
        co_await NextTick{};
    }
}

Routine UIChannelCtrl::Settle(int iFocusedSlot)
{
    const glm::vec3 start = Position();
    const glm::vec3 target(UIChannelMgr::m_fSlotSpaceBetween *
                               static_cast<float>(m_iIndexOfThisSlot - iFocusedSlot),
                           start.y, start.z);
    // Has no end of its own: the card keeps closing in on its slot, and the focused one keeps
    // writing the selection, until StopMoving or hiding the object ends the routine.
    for (;;)
    {
        SetPosition(glm::mix(Position(), target, kFollowRate));
        IsFocused = m_iIndexOfThisSlot == iFocusedSlot;
        if (IsFocused)
            WriteSelectedStage();
        co_await NextTick{};
    }
}

Routine UIChannelCtrl::Scale()
{
    for (;;)
    {
        const float x = std::abs(Position().x);
        // One space from the middle gives 1 - 1 / 3.5, about 0.71; from 1.05 spaces outward the
        // floor of 0.7 holds.
        SetScale(std::clamp(1.0f - x / (kScaleFar * UIChannelMgr::m_fSlotSpaceBetween), kScaleFloor, 1.0f));
        co_await NextTick{};
    }
}

void UIChannelCtrl::OnTryEnterMatching()
{
    // The side cards have a Start button too, so a tap counts only on the focused card.
    if (!IsFocused || ZorvoNetData::Static == nullptr)
        return;
    if (m_bNotEnoughMoney)
    {
        // With the shop closed the tap ends here without a message.
        if (MyGlobals::IsShopOpen)
            WyEventListener::Broadcast("EVENT_NOT_ENOUGH_COIN");
        return;
    }
    // The tutorial is not part of the lobby yet: a player who starts a match counts as past it (the
    // selected stage is the tutorial's until then).
    if (MyGlobals::TutorialStep <= 1)
        MyGlobals::TutorialStep = 2;
    WriteSelectedStage();
    // Raised before match making starts, so whatever that call sets off already sees the lobby as
    // in transition.
    LobbyMgr::IsTransitioning = true;
    SaveStartingPoint();
    UIChannelMgr::StartMatchMaking();
    EffectSoundMgr::Instance().PlaySound(eEFFECT_SOUND::CHANNEL_SELECT, false);
}

// The three tab buttons broadcast instead of switching their own card, so the unlocked cards turn
// to the same side together.
void UIChannelCtrl::OnClick_Rules()
{
    WyEventListener::Broadcast("EVENT_ACTIVATE_CAP", {static_cast<int>(eCAP_TYPE::RULES)});
}

void UIChannelCtrl::OnClick_Rewards()
{
    WyEventListener::Broadcast("EVENT_ACTIVATE_CAP", {static_cast<int>(eCAP_TYPE::REWARDS)});
}

void UIChannelCtrl::OnClick_Oil()
{
    WyEventListener::Broadcast("EVENT_ACTIVATE_CAP", {static_cast<int>(eCAP_TYPE::OIL)});
}

void UIChannelCtrl::EVENT_UI_STATE(int inState)
{
    if (inState != static_cast<int>(LobbyMgr::State::CHANNEL))
        Show(m_objCoinParticle, false);
}

void UIChannelCtrl::EVENT_UI_MENU_ICON_CLICKED(int /*eMenu*/)
{
    Show(m_objCoinParticle, false);
}

void UIChannelCtrl::EVENT_ACTIVATE_CAP(int eType)
{
    // The side arrives as a plain int, so it is checked against the array before the cast. A
    // locked card keeps the side it shows.
    if (!IsLocked && eType >= 0 && eType < static_cast<int>(m_arrObjCaps.size()))
        ActivateCap(static_cast<eCAP_TYPE>(eType));
}

void UIChannelCtrl::EVENT_STAGE_SLOT_MOVE_LEFT(int iFocusedSlot)
{
    // Stopped here as well because, with swiping off, MoveSlot places the card directly and a
    // routine still running would pull it away again.
    StopMoving();
    MoveSlot(true, iFocusedSlot);
}

void UIChannelCtrl::EVENT_STAGE_SLOT_MOVE_RIGHT(int iFocusedSlot)
{
    StopMoving();
    MoveSlot(false, iFocusedSlot);
}

// Applies to locked cards too; their Start stays out of reach because CheckLockedCondition hides
// the button's whole object.
void UIChannelCtrl::EVENT_NET_ENTER_LOBBY()
{
    if (ui::Button* start = m_buttonStart.Get())
        start->SetInteractable(true);
}

void UIChannelCtrl::EVENT_NET_LEAVE_LOBBY() {}
} // namespace zorvo
