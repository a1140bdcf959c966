/*
 * Turns bus events into calls on the widgets of the match screen: Awake registers the handlers,
 * each handler resolves its handles and passes the values on, and OnDestroy unregisters them. Turn
 * events store isLocalTurn, which later decides whether the ball drawer opens and whose throw
 * result is shown, so they must come before those events. Lane states drive HideUI and ShowUI,
 * which slide the bottom panel around initPositionBottom. The clock events meet in TurnClock,
 * which raises the hurry-up notice; lane states, a forced end or a delayed routine take it down
 * again.
 */
#include "game/ingame_ui/ZorvoUIPlay.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/EffectSoundMgr.h"
#include "game/core/EnvironmentSoundMgr.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyDeactivateObject.h"
#include "game/core/WyEventListener.h"
#include "game/core/ZorvoConfig.h"
#include "game/core/ZorvoGlobal.h"
#include "game/core/ZorvoSOGameConfig.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/data/ZorvoNetData.h"
#include "game/ingame_ui/HudSupport.h"
#include "game/ingame_ui/PlayerPictures.h"
#include "game/ingame_ui/UIEventModeBestScore.h"
#include "game/ingame_ui/UIScoreBoardMgr.h"
#include "game/ingame_ui/ZorvoUIPlayTextArrowControl.h"
#include "game/ingame_ui/ZorvoUIPlayTextFrame.h"
#include "game/ingame_ui/ZorvoUIPlayTextGameResult.h"
#include "game/ingame_ui/ZorvoUIPlayTextThrowResult.h"
#include "game/ingame_ui/ZorvoUIPlayTextTurn.h"
#include "game/ingame_ui/ZorvoUIPlayUser.h"
#include "game/ingame_ui/ZorvoUIScoreBoard.h"
#include "game/match/items/ItemStateMgr.h"
#include "game/shell/BackButtonMgr.h"

#include <cmath>

namespace zorvo
{
namespace
{
using LS = ZorvoLaneMaster::State;

void Show(const Handle<SceneObject>& h, bool on)
{
    if (SceneObject* o = h.Get())
        o->SetActive(on);
}

// Reads the object's own switch, not its parents', and an unset handle counts as hidden.
bool IsShown(const Handle<SceneObject>& h)
{
    const SceneObject* o = h.Get();
    return o && o->ActiveSelf();
}

// Nearest integer, halves to the even neighbour; never below 0.
int RoundedSeconds(float seconds)
{
    const int s = static_cast<int>(std::nearbyint(seconds));
    return s < 0 ? 0 : s;
}

// Stops the effect player, also a sound it was asked to start this frame (it starts sounds on the
// next tick), so a notice shown and hidden within one frame leaves no tick-tock behind.
void StopEffectSound()
{
    EffectSoundMgr& fx = EffectSoundMgr::Instance();
    fx.StopAllRoutines();
    fx.StopSound();
}

// A stage time of zero or less gives way to the default, because TurnClock divides by this value.
float TurnTime()
{
    const float t = hud::StageTurnTime();
    return t > 0.0f ? t : ZorvoLaneMaster::kDefaultTurnTime;
}

// A profile without a name yet (offline) shows the side's label.
std::string NameOr(const std::string& name, int textId, const char* fallback)
{
    return name.empty() ? hud::Text(textId, fallback) : name;
}

std::string Stars(int64_t stars)
{
    return ZorvoGlobal::SeperateText3UnitByComma(stars);
}
} // namespace

// Raisers: the lane master unless noted (the picture events come from the profile pictures, the chat
// from the network session, the bonus time from the spare-mode timer, the pause from the back key).
// clang-format off
ZORVO_CLASS_INFO(ZorvoUIPlay,
    ZORVO_HANDLER(EVENT_UI_PLAY_INIT)
    ZORVO_HANDLER(EVENT_UI_SCOREBOARD_INIT)
    ZORVO_HANDLER(EVENT_ACTIVE_PLAYER)
    ZORVO_HANDLER(EVENT_ACTIVE_SCORE_BOARD)
    ZORVO_HANDLER(EVENT_ACTIVE_FRAME_SCORE_BOARD)
    ZORVO_HANDLER(EVENT_ACTIVE_SCORE_BOARD_STRIKE_MODE)
    ZORVO_HANDLER(EVENT_ACTIVE_SCORE_BOARD_SPARE_MODE)
    ZORVO_HANDLER(EVENT_TURN_ACTIVE)
    ZORVO_HANDLER(EVENT_TURN_ACTIVE_PVP)
    ZORVO_HANDLER(EVENT_ACTIVE_WAIT_RIVAL)
    ZORVO_HANDLER(EVENT_TOUCH_ON_RIVAL_PLAY)
    ZORVO_HANDLER(EVENT_TIME_CHECK_START)
    ZORVO_HANDLER(EVENT_TIME_CHECK_START_PVP)
    ZORVO_HANDLER(EVENT_TIME_CHECK_START_SPARE)
    ZORVO_HANDLER(EVENT_TIME_CHECK_UPDATE)
    ZORVO_HANDLER(EVENT_TIME_CHECK_UPDATE_PVP)
    ZORVO_HANDLER(EVENT_TIME_CHECK_UPDATE_SPARE)
    ZORVO_HANDLER(EVENT_TIME_CHECK_END)
    ZORVO_HANDLER(EVENT_GM_STATE_ENTER)
    ZORVO_HANDLER(EVENT_GM_STATE_EXIT)
    ZORVO_HANDLER(EVENT_UI_SHOW_UI)
    ZORVO_HANDLER(EVENT_UI_SHOW_TOP_UI_ONLY)
    ZORVO_HANDLER(EVENT_UI_HIDE)
    ZORVO_HANDLER(EVENT_FORCE_GAME_END)
    ZORVO_HANDLER(EVENT_UI_ITEM_BUTTON_APPEAR)
    ZORVO_HANDLER(EVENT_UI_SET_PLAYER_PICTURE)
    ZORVO_HANDLER(EVENT_UI_SET_RIVAL_PICTURE)
    ZORVO_HANDLER(EVENT_UI_PAUSE_POPUP_ACTIVATE)
    ZORVO_HANDLER(EVENT_ARROW_DIRECTION_EXACT)
    ZORVO_HANDLER(EVENT_DISPLAY_GAMEOVER)
    ZORVO_HANDLER(EVENT_FRAME_DISPLAY)
    ZORVO_HANDLER(EVENT_FRAME_DISPLAY_OFF)
    ZORVO_HANDLER(EVENT_FRAME_DISPLAY_PVP)
    ZORVO_HANDLER(EVENT_FRAME_DISPLAY_STRIKE_MODE)
    ZORVO_HANDLER(EVENT_FRAME_DISPLAY_SPARE_MODE)
    ZORVO_HANDLER(EVENT_TURN_DISPLAY)
    ZORVO_HANDLER(EVENT_TURN_DISPLAY_DEACTIVATE)
    ZORVO_HANDLER(EVENT_THROW_RESULT)
    ZORVO_HANDLER(EVENT_UI_EVENT_MODE_GAME_OVER)
    ZORVO_HANDLER(EVENT_RPM_CURRENT)
    ZORVO_HANDLER(EVENT_GAME_UPDATE_SCORE_MARK)
    ZORVO_HANDLER(EVENT_GAME_UPDATE_SCORE)
    ZORVO_HANDLER(EVENT_NET_RECEIVE_CHAT)
    ZORVO_HANDLER(EVENT_SPARE_MODE_BONUS_TIME_ACHIEVED)
)
// clang-format on

void ZorvoUIPlay::Initialize()
{
    // The prefix matches the handler names in the table above; a new handler needs its entry there
    // as well as its declaration.
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void ZorvoUIPlay::Awake()
{
    Initialize();
    if (SceneObject* bottom = rootBottom.Get())
        initPositionBottom = bottom->GetTransform().GetLocalPosition();
    if (ui::Button* button = buttonPause.Get())
    {
        // The listener keeps a handle instead of a raw this, and checks it at each click. The hook
        // is looked up at the click too, so the pause screen may fill it after Awake.
        Handle<ZorvoUIPlay> self(this);
        button->onClick.AddListener(
            [self]
            {
                if (ZorvoUIPlay* hud = self.Get(); hud && hud->parts.pauseActivate)
                    hud->parts.pauseActivate(true);
            });
    }
    // The canvas draws over the whole frame; there is no separate interface camera to take.
}

void ZorvoUIPlay::Start()
{
    // Reads the resting place again, so that both slides use the position the panel has at Start.
    // The copy from Awake serves any slide asked for before then.
    if (SceneObject* bottom = rootBottom.Get())
        initPositionBottom = bottom->GetTransform().GetLocalPosition();
}

void ZorvoUIPlay::OnEnable()
{
    Refresh();
}

void ZorvoUIPlay::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

// Fills both cards from the profiles, if the network data exists, and restarts the boards. It runs
// at each enable, so the names and stars follow the profiles as they are at that moment.
void ZorvoUIPlay::Refresh()
{
    if (ZorvoNetData::Static != nullptr)
    {
        if (ZorvoUIPlayUser* left = playerL.Get())
            left->RefreshText(true, NameOr(ZorvoNetData::PROFILE().name, 10340, "You"),
                              Stars(ZorvoNetData::PROFILE().star()));
        if (ZorvoUIPlayUser* right = playerR.Get())
        {
            // The tutorial's rival has no profile behind it, so a set name and star count are
            // shown instead.
            if (MyGlobals::IsQemTutorial())
                right->RefreshText(false, MyGlobals::TutorialAIName, "10");
            else
                right->RefreshText(false, NameOr(ZorvoNetData::PROFILE_RIVAL().name, 10341, "Rival"),
                                   Stars(ZorvoNetData::PROFILE_RIVAL().star()));
        }
    }
    // A missing board becomes a null entry and is passed over. Switching off before on makes a
    // board that is already active go through its enabling again; a plain switch-on would change
    // nothing.
    for (SceneObject* board :
         {scoreBoard.Get() ? &scoreBoard.Get()->GetSceneObject() : nullptr,
          m_scriptScoreBoardMgr.Get() ? &m_scriptScoreBoardMgr.Get()->GetSceneObject() : nullptr})
        if (board != nullptr)
        {
            board->SetActive(false);
            board->SetActive(true);
        }
    Show(m_objBestScore, false);
}

// The target is computed from the stored resting place, not from where the panel is now, so a
// second call does not push it lower: a panel resting at y = 50 goes to y = -150 each time.
void ZorvoUIPlay::HideUI()
{
    if (SceneObject* bottom = rootBottom.Get())
        tween::MoveLocal(*bottom, initPositionBottom - glm::vec3(0.0f, kBottomSlide, 0.0f), kSlideSeconds);
    // Sound is touched only while the notice shows; otherwise a hide would cut off an effect that
    // has nothing to do with it.
    if (IsShown(rootNotiHurryup))
    {
        if (UIAppearCtrl* appear = rootNotiHurryupAppear.Get())
            appear->Disappear(true, false);
        EnvironmentSoundMgr::Instance().PlayDefaultSoundImmediate();
        // The notice's tick-tock loops until stopped: hiding the notice stops it too.
        StopEffectSound();
    }
    for (const auto& appear : m_arrScriptAppearCtrl)
        if (UIAppearCtrl* a = appear.Get())
            a->Disappear(false, false);
}

// Undoes both HideUI and ShowTopUIOnly: the panel returns to its stored place, and the three
// controls that the top-only look switches off come back.
void ZorvoUIPlay::ShowUI()
{
    if (SceneObject* bottom = rootBottom.Get())
        tween::MoveLocal(*bottom, initPositionBottom, kSlideSeconds);
    for (const auto& appear : m_arrScriptAppearCtrl)
        if (UIAppearCtrl* a = appear.Get())
            a->Appear();
    Show(buttonOilZone, true);
    Show(navigation, true);
    Show(buttonBowlChange, true);
}

// Brings in the first two entries and does not send the others away or move the bottom panel.
// After HideUI those stay hidden, which gives the top-only look. The size check allows a list with
// fewer than two entries.
void ZorvoUIPlay::ShowTopUIOnly()
{
    for (size_t i = 0; i < 2 && i < m_arrScriptAppearCtrl.size(); ++i)
        if (UIAppearCtrl* a = m_arrScriptAppearCtrl[i].Get())
            a->Appear();
    Show(buttonOilZone, false);
    Show(navigation, false);
    Show(buttonBowlChange, false);
}

// Acts only when the wanted state differs from the present one. TurnClock calls it on each update
// while time is short, and without this test the appearance and the looping sound would start
// again each time.
void ZorvoUIPlay::ShowHurryupNoti(bool bShow)
{
    const bool active = IsShown(rootNotiHurryup);
    if (bShow && !active)
    {
        if (UIAppearCtrl* appear = rootNotiHurryupAppear.Get())
            appear->Appear(true);
        else
            Show(rootNotiHurryup, true);
        EffectSoundMgr::Instance().PlaySound(eEFFECT_SOUND::TICK_TOCK, true);
    }
    else if (!bShow && active)
    {
        if (UIAppearCtrl* appear = rootNotiHurryupAppear.Get())
            appear->Disappear(true, false);
        else
            Show(rootNotiHurryup, false);
        EnvironmentSoundMgr::Instance().ReturnToDefaultSound();
        StopEffectSound();
    }
}

void ZorvoUIPlay::ShowBonusTimeNoti(bool bShow, float fBonusTime)
{
    // Works in one direction: with bShow false the notice stays as it is.
    if (!bShow || rootNotiBonusTime.Get() == nullptr)
        return;
    Show(rootNotiBonusTime, true);
    // Here halves go away from zero, unlike in RoundedSeconds: 2.5 gives 3, where that function
    // would give 2.
    if (parts.bonusTimeText)
        parts.bonusTimeText(static_cast<int>(std::lround(fBonusTime)));
}

// Called for each scoreboard set-up, in any mode, so that the widgets of an earlier strike game
// are put away. The score box and the rank request depend on the reward object being set; the
// challenge-over panel is hidden regardless.
void ZorvoUIPlay::InitStrikeModeUI()
{
    if (m_objStrikeModeReward.Get() != nullptr)
    {
        if (hud::IsStrikeMode())
        {
            Show(m_objStrikeModeReward, true);
            if (SceneObject* box = m_objStrikeModeScoreBoard.Get())
                if (auto* best = box->GetComponent<UIEventModeBestScore>())
                    best->Initialize();
            WyEventListener::Broadcast("EVENT_NET_SEND_RQ_GAME_RANK", {kRankTypeStrike});
        }
        else
            Show(m_objStrikeModeReward, false);
    }
    Show(m_objStrikeModeChallengeOver, false);
}

// Same pattern as the strike version, with the timer added. The timer object is shown before its
// hook starts it, and it too is left alone when the reward object is unset.
void ZorvoUIPlay::InitSpareModeUI()
{
    if (m_objSpareModeReward.Get() != nullptr)
    {
        if (hud::IsSpareMode())
        {
            Show(m_objSpareModeReward, true);
            if (SceneObject* box = m_objSpareModeScoreBoard.Get())
                if (auto* best = box->GetComponent<UIEventModeBestScore>())
                    best->Initialize();
            WyEventListener::Broadcast("EVENT_NET_SEND_RQ_GAME_RANK", {kRankTypeSpare});
            Show(m_objSpareModeTimer, true);
            if (parts.spareTimerInitialize)
                parts.spareTimerInitialize();
        }
        else
        {
            Show(m_objSpareModeReward, false);
            Show(m_objSpareModeTimer, false);
        }
    }
    Show(m_objSpareModeChallengeOver, false);
}

// 0 is the left card and 1 the right one. Any other number gives null, which the callers test for.
ZorvoUIPlayUser* ZorvoUIPlay::CardOfTurn(int turn) const
{
    return turn == 0 ? playerL.Get() : turn == 1 ? playerR.Get() : nullptr;
}

// Brings the screen back to its state before a match, whatever the last one left behind. Boards,
// notices and banners go off here, and later events switch them on as the match needs them.
void ZorvoUIPlay::EVENT_UI_PLAY_INIT(ZorvoLaneMaster::Mode)
{
    if (ui::Text* t = textTime.Get())
        t->GetSceneObject().SetActive(false);
    for (ZorvoUIPlayUser* card : {playerL.Get(), playerR.Get()})
        if (card)
            card->Initiaize();
    Show(rootPlayLocalNoti, false);
    Show(rootPlayRivalNoti, false);
    Show(m_objUIRivalTurnCam, false);
    if (ZorvoUIPlayTextGameResult* result = gameResultDisplay.Get())
        result->Activate(false, ZorvoLaneMaster::GameResult::END);
    if (ZorvoUIScoreBoard* board = scoreBoard.Get())
        board->Activate(false, 0);
    if (UIScoreBoardMgr* gauge = m_scriptScoreBoardMgr.Get())
        gauge->Activate(false);
    Show(rootWaitRival, false);
    Show(chat, hud::IsPVPOrDeathMatch());
    if (ItemStateMgr* items = m_scriptItemStateMgr.Get())
        items->Init();
    Show(rootNotiHurryup, false);
    if (parts.bowlSelectorInitialize)
        parts.bowlSelectorInitialize();
    if (parts.itemStateInit)
        parts.itemStateInit();
    if (hud::IsPVPOrDeathMatch() && ZorvoNetData::Static != nullptr)
    {
        Show(m_scriptReward, true);
        if (parts.rewardInitialize)
            parts.rewardInitialize();
        // The pot shown is both stakes together: a coin_deal of 500 gives 1000, grouped in threes.
        // The 2LL makes the product at least 64 bits wide before it is formatted, and without deal
        // information the pot reads 0.
        if (parts.rewardSetReward)
            parts.rewardSetReward(ZorvoGlobal::SeperateText3UnitByComma(
                ZorvoNetData::Static->matchDealInfo ? 2LL * ZorvoNetData::Static->matchDealInfo->coin_deal
                                                    : 0));
    }
    else
        Show(m_scriptReward, false);
    Show(pause, false);
    if (parts.pauseActivate)
        parts.pauseActivate(false);
}

void ZorvoUIPlay::EVENT_UI_SCOREBOARD_INIT(const std::string& playerNameTop,
                                           const std::string& playerNameBottom, int iLocalTurn)
{
    // The plain board gets the names even when the frame board is in use, since
    // EVENT_GAME_UPDATE_SCORE still writes to it.
    if (ZorvoUIScoreBoard* board = scoreBoard.Get())
        board->Initialize(playerNameTop, playerNameBottom);
    if (MyGlobals::UseFrameScoreBoard)
        if (UIScoreBoardMgr* gauge = m_scriptScoreBoardMgr.Get())
            gauge->Initialize(playerNameTop, playerNameBottom, iLocalTurn);
    if (hud::IsTrain())
    {
        if (SceneObject* box = m_objBestScore.Get())
            if (auto* best = box->GetComponent<UIEventModeBestScore>())
                best->Initialize();
    }
    else
        Show(m_objBestScore, false);
    InitStrikeModeUI();
    InitSpareModeUI();
}

void ZorvoUIPlay::EVENT_ACTIVE_PLAYER(bool activeLeft, bool activeRight)
{
    if (ZorvoUIPlayUser* left = playerL.Get())
        left->GetSceneObject().SetActive(activeLeft);
    if (ZorvoUIPlayUser* right = playerR.Get())
        right->GetSceneObject().SetActive(activeRight);
}

void ZorvoUIPlay::EVENT_ACTIVE_SCORE_BOARD(bool inActive, int turnActive)
{
    if (hud::IsTrain())
    {
        // In training the best-score box stands in for the board, and the early return leaves the
        // board and the spin readout untouched.
        Show(m_objBestScore, inActive);
        return;
    }
    if (ZorvoUIScoreBoard* board = scoreBoard.Get())
        board->Activate(inActive, turnActive);
    Show(rootRPM, false);
}

void ZorvoUIPlay::EVENT_ACTIVE_FRAME_SCORE_BOARD(bool inActive)
{
    if (MyGlobals::UseFrameScoreBoard)
        if (UIScoreBoardMgr* gauge = m_scriptScoreBoardMgr.Get())
            gauge->Activate(inActive);
}

void ZorvoUIPlay::EVENT_ACTIVE_SCORE_BOARD_STRIKE_MODE(bool bActivate)
{
    Show(m_objStrikeModeScoreBoard, bActivate);
}

void ZorvoUIPlay::EVENT_ACTIVE_SCORE_BOARD_SPARE_MODE(bool bActivate)
{
    Show(m_objSpareModeScoreBoard, bActivate);
}

void ZorvoUIPlay::EVENT_TURN_ACTIVE(int inTurn)
{
    // The return comes before isLocalTurn is written, so in this mode the event changes nothing;
    // the PVP variant stores the flag first.
    if (hud::IsMultiPlaySingle())
        return;
    // Both cards and the flag are cleared before the turn is looked at. A number other than 0 or 1
    // therefore leaves no card active and counts as not local, while the notices keep their state.
    isLocalTurn = false;
    for (ZorvoUIPlayUser* card : {playerL.Get(), playerR.Get()})
        if (card)
            card->ActivateTurn(false);
    if (inTurn == 1)
    {
        if (ZorvoUIPlayUser* right = playerR.Get())
            right->ActivateTurn(true);
        Show(rootPlayLocalNoti, false);
        Show(rootPlayRivalNoti, true);
        Show(m_objUIRivalTurnCam, true);
    }
    else if (inTurn == 0)
    {
        isLocalTurn = true;
        if (ZorvoUIPlayUser* left = playerL.Get())
            left->ActivateTurn(true);
        Show(rootPlayLocalNoti, true);
        Show(rootPlayRivalNoti, false);
        Show(m_objUIRivalTurnCam, false);
    }
}

void ZorvoUIPlay::EVENT_TURN_ACTIVE_PVP(bool localTurn)
{
    // Stored ahead of the mode check, because the drawer and the throw result read it even where
    // the cards do not show turns.
    isLocalTurn = localTurn;
    if (hud::IsMultiPlaySingle())
        return;
    for (ZorvoUIPlayUser* card : {playerL.Get(), playerR.Get()})
        if (card)
            card->ActivateTurn(false);
    if (ZorvoUIPlayUser* card = localTurn ? playerL.Get() : playerR.Get())
        card->ActivateTurn(true);
    Show(rootPlayLocalNoti, localTurn);
    Show(rootPlayRivalNoti, !localTurn);
    Show(m_objUIRivalTurnCam, !localTurn);
}

void ZorvoUIPlay::EVENT_ACTIVE_WAIT_RIVAL(bool inActive)
{
    if (IsShown(rootWaitRival) != inActive)
        Show(rootWaitRival, inActive);
    // A time of 0 means no auto-hide, so this notice stays until the same event arrives with
    // false. The hooks are called on each event, even when rootWaitRival already has the wanted
    // state.
    if (inActive && parts.notiShow)
        parts.notiShow(kNotiWaitRival, 0.0f);
    else if (!inActive && parts.notiHide)
        parts.notiHide();
}

void ZorvoUIPlay::EVENT_TOUCH_ON_RIVAL_PLAY(const Value&)
{
    if (SceneObject* noti = rootPlayRivalNotiOnTouch.Get())
    {
        noti->SetActive(true);
        // The same 1.25 s goes to the scene notice and to the centre notice, so the two are timed
        // alike.
        WyDeactivateObject::Begin(noti, kTouchNotiSeconds, false);
    }
    if (parts.notiShow)
        parts.notiShow(kNotiTouchedDuringRivalTurn, kTouchNotiSeconds);
}

// Both timers stop before one starts, so at most one card counts down; an unknown turn leaves both
// stopped.
void ZorvoUIPlay::EVENT_TIME_CHECK_START(int inTurn)
{
    for (ZorvoUIPlayUser* card : {playerL.Get(), playerR.Get()})
        if (card)
            card->ActivateTimer(false);
    if (ZorvoUIPlayUser* card = CardOfTurn(inTurn))
        card->ActivateTimer(true);
}

void ZorvoUIPlay::EVENT_TIME_CHECK_START_PVP(bool localTurn)
{
    if (ZorvoUIPlayUser* left = playerL.Get())
        left->ActivateTimer(localTurn);
    if (ZorvoUIPlayUser* right = playerR.Get())
        right->ActivateTimer(!localTurn);
}

void ZorvoUIPlay::EVENT_TIME_CHECK_START_SPARE()
{
    if (ZorvoUIPlayUser* left = playerL.Get())
        left->ActivateTimer(true);
}

// Shared by the three clocks, which differ in how they round and when they hurry. The card gets
// whole seconds for its text and a fraction of the turn for its gauge: 15 s left of a 30 s turn
// gives 0.5.
void ZorvoUIPlay::TurnClock(ZorvoUIPlayUser* card, float timeRemain, int seconds, bool hurry)
{
    if (card)
        card->SetRemainTime(seconds, timeRemain / TurnTime());
    // Leaving here does not hide a notice already up; that is left to the lane states, the forced
    // end and the time-over routine.
    if (!hurry)
        return;
    ShowHurryupNoti(true);
    // Written on each hurried update, since the call above does nothing once the notice is up.
    if (ui::Text* t = texttimeRemainHurry.Get())
        t->SetText(std::to_string(seconds));
}

void ZorvoUIPlay::EVENT_TIME_CHECK_UPDATE(float timeRemain, int inTurn)
{
    // The added half makes a part-second count as a whole one: 4.2 becomes 4.7 and shows 5, and
    // 0.1 still shows 1. At exactly 0 the sum is 0.5, which goes to the even neighbour, so 0 is
    // shown.
    TurnClock(CardOfTurn(inTurn), timeRemain, RoundedSeconds(timeRemain + 0.5f),
              timeRemain <= static_cast<float>(ZorvoConfig::GAME().hurryupTime));
}

void ZorvoUIPlay::EVENT_TIME_CHECK_UPDATE_PVP(float timeRemain, bool localTurn)
{
    const ZorvoLaneMaster* lane = hud::Lane();
    // Compares states by their order in the enum, so a state placed before CONTROL_SPIN counts as
    // aiming. Once the ball is past that state, or with no lane, the card keeps its time but no
    // notice comes up, so a late clock event cannot bring it back during the roll.
    const bool aiming = lane && static_cast<int>(lane->m_State) <= static_cast<int>(LS::CONTROL_SPIN);
    TurnClock(localTurn ? playerL.Get() : playerR.Get(), timeRemain, RoundedSeconds(timeRemain + 0.5f),
              aiming && timeRemain <= static_cast<float>(ZorvoConfig::GAME().hurryupTime));
}

void ZorvoUIPlay::EVENT_TIME_CHECK_UPDATE_SPARE(float timeRemain)
{
    // No half is added here, so 4.2 shows 4 and 0.4 shows 0. The limit is the fixed 10 s of this
    // screen instead of the configured hurry-up time.
    TurnClock(playerL.Get(), timeRemain, RoundedSeconds(timeRemain), timeRemain <= kSpareHurrySeconds);
}

void ZorvoUIPlay::EVENT_TIME_CHECK_END(bool isTimeover)
{
    for (ZorvoUIPlayUser* card : {playerL.Get(), playerR.Get()})
        if (card)
            card->ActivateTimer(false);
    // The delayed hide is started only while this object is active in the scene. An end without a
    // time-over leaves the notice to the lane states.
    if (isTimeover && GetSceneObject().ActiveInHierarchy())
    {
        // Drops a hide still pending from an earlier time-over, which could otherwise take down a
        // newer notice too soon.
        StopRoutine(m_hurryHide);
        m_hurryHide = StartRoutine(HideHurryupLater());
    }
}

Routine ZorvoUIPlay::HideHurryupLater()
{
    // Leaves the last number readable for half a second. If a lane state has hidden the notice
    // meanwhile, the call below finds nothing to do.
    co_await WaitSeconds{kHurryHideDelay};
    ShowHurryupNoti(false);
}

// Ties the screen to the phases of a throw: the interface leaves at ROLL and returns at END_ROLL
// or at the next PREFARE_FRAME. States not listed change nothing.
void ZorvoUIPlay::EVENT_GM_STATE_ENTER(ZorvoLaneMaster::State inState)
{
    const bool online = hud::IsPVPOrDeathMatch();
    switch (inState)
    {
    case LS::PREFARE_FRAME:
        if (MyGlobals::UseFrameScoreBoard)
            ShowUI();
        break;
    case LS::PREFARE_ROLL:
        ShowHurryupNoti(false);
        break;
    case LS::CONTROL_READY:
        // The hook is called on the rival's turn too, with false, so a drawer left open is closed.
        if (parts.invenBowlActivate)
            parts.invenBowlActivate(isLocalTurn);
        break;
    case LS::ROLL:
        ShowHurryupNoti(false);
        HideUI();
        break;
    case LS::END_ROLL:
        if (online)
            ShowHurryupNoti(false);
        // Online with the frame board the interface stays away at the end of a roll and returns
        // with PREFARE_FRAME. In the other cases it returns here, as PREFARE_FRAME shows it only
        // when the frame board is used.
        if (!(online && MyGlobals::UseFrameScoreBoard))
            ShowUI();
        break;
    default:
        break;
    }
}

void ZorvoUIPlay::EVENT_GM_STATE_EXIT(ZorvoLaneMaster::State inState)
{
    // Closes what entering CONTROL_READY opened. On the rival's turn it was never opened, so there
    // is nothing to close.
    if (inState == LS::CONTROL_READY && isLocalTurn && parts.invenBowlActivate)
        parts.invenBowlActivate(false);
}

void ZorvoUIPlay::EVENT_UI_SHOW_UI()
{
    ShowUI();
}

void ZorvoUIPlay::EVENT_UI_SHOW_TOP_UI_ONLY()
{
    ShowTopUIOnly();
}

void ZorvoUIPlay::EVENT_UI_HIDE()
{
    HideUI();
}

void ZorvoUIPlay::EVENT_FORCE_GAME_END()
{
    // A forced end can come in the middle of a turn, with the notice up and no ROLL state to clear
    // it.
    ShowHurryupNoti(false);
    HideUI();
}

void ZorvoUIPlay::EVENT_UI_ITEM_BUTTON_APPEAR(bool bAppear)
{
    UIAppearCtrl* appear = rootBottomCenterAppear.Get();
    if (appear == nullptr)
        return;
    if (bAppear)
        appear->Appear();
    else
        appear->Disappear(true, false);
}

void ZorvoUIPlay::EVENT_UI_SET_PLAYER_PICTURE(const ZorvoSprite& sprite)
{
    if (ZorvoUIPlayUser* left = playerL.Get())
    {
        left->SetPicture(sprite);
        // The flag does not travel with the event; it is fetched at this moment, so it must be
        // known to PlayerPictures before the picture event is raised.
        left->SetFlag(PlayerPictures::GetPlayerFlag(true));
    }
    // This is a separate reference from m_scriptScoreBoardMgr, which the other handlers use. With
    // just that one set, the frame board gets its names but no pictures.
    if (UIScoreBoardMgr* gauge = scoreBoardMgr.Get())
        gauge->SetPlayerPicture(sprite);
}

void ZorvoUIPlay::EVENT_UI_SET_RIVAL_PICTURE(const ZorvoSprite& sprite)
{
    if (ZorvoUIPlayUser* right = playerR.Get())
    {
        right->SetPicture(sprite);
        right->SetFlag(PlayerPictures::GetPlayerFlag(false));
    }
    if (UIScoreBoardMgr* gauge = scoreBoardMgr.Get())
        gauge->SetRivalPicture(sprite);
}

void ZorvoUIPlay::EVENT_UI_PAUSE_POPUP_ACTIVATE()
{
    if (parts.pauseToggleByBackButton)
        parts.pauseToggleByBackButton();
}

void ZorvoUIPlay::EVENT_ARROW_DIRECTION_EXACT()
{
    if (ZorvoUIPlayTextArrowControl* banner = arrowControlDisplay.Get())
        banner->Activate(true);
}

void ZorvoUIPlay::EVENT_DISPLAY_GAMEOVER(ZorvoLaneMaster::GameResult inResult)
{
    if (ZorvoUIPlayTextGameResult* result = gameResultDisplay.Get())
        result->Activate(true, inResult);
}

void ZorvoUIPlay::EVENT_FRAME_DISPLAY(int inFrame)
{
    if (ZorvoUIPlayTextFrame* banner = frameDisplay.Get())
        banner->Activate(true, inFrame, eFRAME_MODE::NORMAL);
    EffectSoundMgr::Instance().PlaySound(eEFFECT_SOUND::FRAME_CHANGE, false);
}

void ZorvoUIPlay::EVENT_FRAME_DISPLAY_OFF()
{
    // Switches the banner's root off directly, without going through Activate, so no frame number
    // or mode is needed.
    if (ZorvoUIPlayTextFrame* banner = frameDisplay.Get())
        Show(banner->root, false);
}

void ZorvoUIPlay::EVENT_FRAME_DISPLAY_PVP(int iFrame, bool bIsDeathMatch)
{
    if (ZorvoUIPlayTextFrame* banner = frameDisplay.Get())
        banner->Activate(true, iFrame, bIsDeathMatch ? eFRAME_MODE::DEATH_MATCH : eFRAME_MODE::NORMAL);
    EffectSoundMgr::Instance().PlaySound(eEFFECT_SOUND::FRAME_CHANGE, false);
}

void ZorvoUIPlay::EVENT_FRAME_DISPLAY_STRIKE_MODE(int iFrame)
{
    // Unlike the normal and PVP displays, the strike and spare ones play no frame-change sound
    // here.
    if (ZorvoUIPlayTextFrame* banner = frameDisplay.Get())
        banner->Activate(true, iFrame, eFRAME_MODE::STRIKE);
}

void ZorvoUIPlay::EVENT_FRAME_DISPLAY_SPARE_MODE(int iFrame)
{
    if (ZorvoUIPlayTextFrame* banner = frameDisplay.Get())
        banner->Activate(true, iFrame, eFRAME_MODE::SPARE);
}

void ZorvoUIPlay::EVENT_TURN_DISPLAY(ZorvoPlayer::Type playerType)
{
    // The frame banner goes first, so that the two banners are not on screen together.
    if (ZorvoUIPlayTextFrame* banner = frameDisplay.Get())
        Show(banner->root, false);
    if (ZorvoUIPlayTextTurn* turn = turnDisplay.Get())
        turn->Activate(true, playerType == ZorvoPlayer::Type::LOCAL);
}

void ZorvoUIPlay::EVENT_TURN_DISPLAY_DEACTIVATE()
{
    if (ZorvoUIPlayTextTurn* turn = turnDisplay.Get())
        turn->Deactivate();
}

void ZorvoUIPlay::EVENT_THROW_RESULT(ZorvoFrameResult inResult, int strikeAccumulate, const Value&,
                                     int pinDisplay, bool bLocal)
{
    // Offline the lane reports every roll as the local player's; whose turn it was decides whose
    // board the points fly to.
    const bool local = bLocal && isLocalTurn;
    // A strike is recognised by its count, not by inResult: a strikeAccumulate of 2 passes true
    // together with the count 2, and 0 means no strike. Offline on the rival's turn bLocal is true
    // but isLocalTurn false, so the result is shown as the rival's.
    if (ZorvoUIPlayTextThrowResult* banner = resultDisplay.Get())
        banner->Activate(inResult == ZorvoFrameResult::GUTTER, inResult == ZorvoFrameResult::SPARE,
                         strikeAccumulate > 0, pinDisplay, strikeAccumulate, local);
}

void ZorvoUIPlay::EVENT_UI_EVENT_MODE_GAME_OVER(int eEventType)
{
    // Here 1 is spare and 2 is strike. The rank types kRankTypeSpare and kRankTypeStrike are 2 and
    // 3, so the two numberings must not be mixed.
    SceneObject* over = eEventType == 1   ? m_objSpareModeChallengeOver.Get()
                        : eEventType == 2 ? m_objStrikeModeChallengeOver.Get()
                                          : nullptr;
    if (over == nullptr)
        return;
    // Set only once a panel is known to exist; without one, the back key would be told of a popup
    // that is not on screen.
    BackButtonMgr::Instance().Popup_ChallengeOverActivated = true;
    over->SetActive(true);
}

void ZorvoUIPlay::EVENT_RPM_CURRENT(int inRPM)
{
    if (ui::Text* t = textRPM.Get())
        t->SetText(std::to_string(inRPM));
}

void ZorvoUIPlay::EVENT_GAME_UPDATE_SCORE_MARK(int slot, int frame, int index, const std::string& mark,
                                               int predictScore)
{
    // Marks are written to the plain board alone, so they are dropped while the frame board is in
    // use. In the choice below, slot 0 is the top row and any other value the bottom one.
    if (MyGlobals::UseFrameScoreBoard)
        return;
    if (ZorvoUIScoreBoard* board = scoreBoard.Get())
        (slot == 0 ? board->GetScoreTop() : board->GetScoreBottom())
            .WriteMark(frame, index, mark, predictScore);
}

void ZorvoUIPlay::EVENT_GAME_UPDATE_SCORE(int turn, int frame, int score)
{
    // There is no frame-board check here, so frame totals reach the plain board in both set-ups.
    // Turn 0 is the top row, as with the marks.
    if (ZorvoUIScoreBoard* board = scoreBoard.Get())
        (turn == 0 ? board->GetScoreTop() : board->GetScoreBottom()).WriteScore(frame, score);
}

void ZorvoUIPlay::EVENT_NET_RECEIVE_CHAT(bool isLocal, int msgId)
{
    if (ZorvoUIPlayUser* card = isLocal ? playerL.Get() : playerR.Get())
        card->SetChat(msgId);
}

void ZorvoUIPlay::EVENT_SPARE_MODE_BONUS_TIME_ACHIEVED(float fBonusTime)
{
    ShowBonusTimeNoti(true, fBonusTime);
}
} // namespace zorvo
