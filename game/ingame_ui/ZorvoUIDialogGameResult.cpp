/*
 * Runs the result dialog as two coroutines that share a few flags. Activate resets the screen,
 * works out the pot and starts DialogSequence, which awaits Cards and PotCountDown with a
 * skippable pause before each. A tap reaches these steps only as m_bUserInput, which the pause or
 * count that sees it clears again. OnClick_Exit starts ExitRoutine, which removes the button, the
 * cards and the frame in turn. The static IsActivate is set from opening until that routine ends,
 * and holds off the queue's close request meanwhile.
 */
#include "game/ingame_ui/ZorvoUIDialogGameResult.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/eCENTER_NOTI.h"
#include "game/core/ePOPUP.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/data/ZorvoNetData.h"
#include "game/ingame_ui/DialogSupport.h"
#include "game/ingame_ui/HudSupport.h"
#include "game/ingame_ui/PlayerPictures.h"
#include "game/ingame_ui/ZorvoUIPlayGameResultPlayer.h"
#include "game/net/session/KelMgr.h"
#include "game/services/AnalyticsMgr.h"

#include <cmath>

namespace zorvo
{
// Handlers and routines found by name: keep as written.
// clang-format off
ZORVO_CLASS_INFO(ZorvoUIDialogGameResult,
    ZORVO_HANDLER(EVENT_NET_RECEIVE_DOUBLEMODE_STOP)
    ZORVO_HANDLER(EVENT_NET_RECEIVE_DOUBLEMODE_GO)
    ZORVO_HANDLER(EVENT_ON_CLICK_PREVENT_INPUT)
    ZORVO_HANDLER(EVENT_GAME_RESULT_EXIT)
    ZORVO_HANDLER(EVENT_UI_SET_PLAYER_PICTURE)
    ZORVO_HANDLER(EVENT_UI_SET_RIVAL_PICTURE))
// clang-format on

namespace
{
using GR = ZorvoLaneMaster::GameResult;

// A handle that yields no object is skipped, so callers need not check which scene objects are
// set.
void SetOn(const Handle<SceneObject>& h, bool on)
{
    if (SceneObject* o = h.Get())
        o->SetActive(on);
}

float FrameTime()
{
    return Runtime::Current().GetClock().DeltaTime();
}

// My outcome as the lane names it (the data model keeps the game-end text's reading).
GR MyOutcome()
{
    // Without match data the outcome is END, for which PotCountDown turns on no coin effect.
    if (ZorvoNetData::Static == nullptr)
        return GR::END;
    switch (ZorvoNetData::Static->gameResult)
    {
    case eGAME_RESULT::WIN:
        return GR::WIN;
    case eGAME_RESULT::LOSE:
        return GR::LOSE;
    case eGAME_RESULT::DRAW:
        return GR::DRAW;
    default:
        return GR::END;
    }
}

// The rival's outcome is derived from mine and not read from the rival's record, so the two cards
// cannot both show a win.
GR Mirrored(GR mine)
{
    return mine == GR::WIN ? GR::LOSE : mine == GR::LOSE ? GR::WIN : GR::DRAW;
}
} // namespace

void ZorvoUIDialogGameResult::Awake()
{
    // Registered from Awake until OnDestroy, not per opening: events also arrive while the dialog
    // is closed, so a handler that must answer only when open has to test IsActivate itself.
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    SetOn(m_objCoinEffectLeft, false);
    SetOn(m_objCoinEffectRight, false);
    SetOn(m_objCoinEffect, false);
}

void ZorvoUIDialogGameResult::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void ZorvoUIDialogGameResult::OnDisable()
{
    // The flag is static and outlives this object's active time. Stopping the routines below may
    // cut ExitRoutine off before it clears the flag, and Disappear would then go on refusing to
    // close.
    IsActivate = false;
    StopAllRoutines();
}

// The argument is ignored: each call opens the dialog afresh. The flags and coin effects are reset
// before the sequence starts, because a tap or a shown exit button left from the last game would
// otherwise skip a step or suppress the fallback in DialogSequence.
void ZorvoUIDialogGameResult::Activate(bool /*isActive*/)
{
    IsActivate = true;
    m_bExitShown = false;
    m_bUserInput = false;
    SetOn(m_objButtonRootWin, false);
    SetOn(m_objButtonRootLose, false);
    if (ui::Text* t = textExit.Get())
        t->SetText(hud::Text(kTextExitTutorial, "OK"));
    SetOn(m_objCoinEffectLeft, false);
    SetOn(m_objCoinEffectRight, false);
    SetOn(m_objCoinEffect, false);
    const int stage = dialogs::SelectedStage();
    if (ui::Text* t = textCHName.Get())
        t->SetText(dialogs::StageText(stage, eALLEY_DATA::NAME_FRONT));
    if (ui::Text* t = textAlleyName.Get())
        t->SetText(dialogs::StageText(stage, eALLEY_DATA::NAME_BACK));

    const bool tutorial = MyGlobals::IsQemTutorial();
    if (tutorial)
    {
        m_lTotalFee = dialogs::StageNumber(kTutorialStage, eALLEY_DATA::BET_MONEY);
        dialogs::TutorialEvent("Ev_Tutorial_8");
    }
    else
    {
        // The pot holds both players' stakes: a coin_deal of 500 gives 1000. The cast comes before
        // the doubling so that the product is computed in 64 bits. Without a deal the pot is 0.
        const ZorvoNetData* data = ZorvoNetData::Static;
        m_lTotalFee =
            data && data->matchDealInfo ? 2 * static_cast<int64_t>(data->matchDealInfo->coin_deal) : 0;
    }
    if (ui::Text* t = textRewardGold.Get())
        t->SetText(dialogs::Grouped(m_lTotalFee));

    // A sequence still running from an earlier opening would write the same texts and consume taps
    // meant for the new one.
    StopRoutine(m_sequence);
    m_sequence = StartRoutine(DialogSequence(), "DialogSequence");

    if (!tutorial)
    {
        // The game is released at once; the stop request's answer releases it in double mode.
        if (dialogs::IsDoubleMode())
            WyEventListener::Broadcast("EVENT_NET_SEND_DOUBLE_MODE_STOP");
        else
            EVENT_NET_RECEIVE_DOUBLEMODE_STOP();
    }
}

void ZorvoUIDialogGameResult::Disappear()
{
    // The dialog leaves by its exit; the queue's close request does not cut the counting short.
    if (!IsActivate)
        Deactivate();
}

// Serves both as the answer to the stop request and as a direct call from Activate outside double
// mode, so it must not rely on a request having been sent.
void ZorvoUIDialogGameResult::EVENT_NET_RECEIVE_DOUBLEMODE_STOP()
{
    WyEventListener::Broadcast("EVENT_GOTO_IDLE");
    WyEventListener::Broadcast("EVENT_NET_FORCE_GOTO_LOBBY");
}

void ZorvoUIDialogGameResult::EVENT_NET_RECEIVE_DOUBLEMODE_GO()
{
    WyEventListener::Broadcast("EVENT_GOTO_IDLE");
    WyEventListener::Broadcast("EVENT_NET_GO_MATCH");
}

void ZorvoUIDialogGameResult::EVENT_ON_CLICK_PREVENT_INPUT()
{
    // Only a mark; SkippableWait or PotCountDown acts on it at its next pass and clears it, so one
    // tap skips one step.
    m_bUserInput = true;
}

void ZorvoUIDialogGameResult::EVENT_GAME_RESULT_EXIT()
{
    // The back key of the other result screens raises the same event: only an open dialog answers.
    if (!IsActivate)
        return;
    WyEventListener::Broadcast("EVENT_UI_PREVENT_INPUT", {false});
    OnClick_Exit();
}

void ZorvoUIDialogGameResult::EVENT_UI_SET_PLAYER_PICTURE(const ZorvoSprite& sprite)
{
    if (ZorvoUIPlayGameResultPlayer* card = resultPlayerL.Get())
    {
        card->SetPicture(sprite);
        // The event carries only the picture, so the flag is fetched here to keep the two in step.
        card->SetFlag(PlayerPictures::GetPlayerFlag(true));
    }
}

void ZorvoUIDialogGameResult::EVENT_UI_SET_RIVAL_PICTURE(const ZorvoSprite& sprite)
{
    if (ZorvoUIPlayGameResultPlayer* card = resultPlayerR.Get())
    {
        card->SetPicture(sprite);
        card->SetFlag(PlayerPictures::GetPlayerFlag(false));
    }
}

// Waits in frame time, not with WaitSeconds, so that the tap flag can be tested each frame. A tap
// made before the call still counts and ends the wait on its first pass.
Routine ZorvoUIDialogGameResult::SkippableWait(float seconds)
{
    for (float elapsed = 0.0f; elapsed < seconds;)
    {
        elapsed += FrameTime();
        if (m_bUserInput)
        {
            m_bUserInput = false;
            co_return;
        }
        co_await NextTick{};
    }
}

// The overlay goes up first, as it blocks the input below it while the cards and the pot are
// running. Each step is awaited, so the pot starts counting only after Cards has returned and the
// second pause is over.
Routine ZorvoUIDialogGameResult::DialogSequence()
{
    WyEventListener::Broadcast("EVENT_UI_PREVENT_INPUT", {true});
    co_await SkippableWait(0.5f);
    co_await Cards();
    co_await SkippableWait(0.5f);
    co_await PotCountDown();
    // Without my result my card never offers the exit: the screen must not stay locked.
    const ZorvoUIPlayGameResultPlayer* mine = resultPlayerL.Get();
    if (!m_bExitShown && (mine == nullptr || !mine->GetSceneObject().ActiveSelf()))
        ShowExitButton();
}

Routine ZorvoUIDialogGameResult::Cards()
{
    SetOn(root, true);
    if (UIAppearCtrl* appear = m_scriptAppearCtrl.Get())
        appear->Appear();
    ZorvoNetData* data = ZorvoNetData::Static;
    ZorvoUIPlayGameResultPlayer* left = resultPlayerL.Get();
    ZorvoUIPlayGameResultPlayer* right = resultPlayerR.Get();
    const GR mine = MyOutcome();
    if (data != nullptr && MyGlobals::IsQemTutorial())
    {
        const int score = tutorialTotalScore ? tutorialTotalScore() : 0;
        if (left)
        {
            left->GetSceneObject().SetActive(true);
            left->SetGameResult(this, GR::WIN, data->profile, data->gameResultMine, score, true);
        }
        if (right)
        {
            right->GetSceneObject().SetActive(true);
            right->SetGameResult(this, GR::LOSE, data->profileRival, data->gameResultRival, 0, false);
        }
    }
    else if (data != nullptr)
    {
        if (left)
        {
            // Each card is shown only if its result has arrived. For my card this also decides who
            // offers the exit, since DialogSequence checks whether the card is active.
            left->GetSceneObject().SetActive(data->gameResultMine.has_value());
            if (const auto& r = data->gameResultMine)
            {
                left->SetGameResult(this, mine, data->profile, r, r->totalscore, true);
                // The notice needs a sum above the cap: 9,999,999,000 + 999 stays just below the
                // limit, while 9,999,999,000 + 1,000 reaches 10,000,000,000 and raises it.
                if (r->coin_before + r->coin_add >= kCoinCapNotice)
                    WyEventListener::Broadcast("EVENT_UI_SHOW_NOTI",
                                               {eCENTER_NOTI::RETENTION_EXCEEDED, eNOTI_POSITION::TOP});
            }
        }
        if (right)
        {
            right->GetSceneObject().SetActive(data->gameResultRival.has_value());
            if (const auto& r = data->gameResultRival)
                right->SetGameResult(this, Mirrored(mine), data->profileRival, r, r->totalscore, false);
        }
    }
    AnalyticsMgr::Instance().PlayEndResultPopup(dialogs::SelectedStage(), std::string(EnumName(mine)));
    // Nothing is awaited above, so this statement is what makes the function a coroutine that
    // DialogSequence can await.
    co_return;
}

Routine ZorvoUIDialogGameResult::PotCountDown()
{
    SetOn(m_objReward, true);
    // Switched off first, so that an object left on by an earlier opening is enabled afresh.
    SetOn(m_objRootCoinReward, false);
    SetOn(m_objRootCoinReward, true);
    const GR mine = MyOutcome();
    if (mine == GR::WIN || mine == GR::LOSE)
    {
        // The left card is mine, so a win turns on the left effect and a loss the right one; a
        // draw or a missing outcome turns on neither.
        SetOn(mine == GR::WIN ? m_objCoinEffectLeft : m_objCoinEffectRight, true);
        SetOn(m_objCoinEffect, true);
    }
    double current = static_cast<double>(m_lTotalFee);
    // Half the pot per second empties it in the 2 s of kPotSeconds: a pot of 2000 falls by 1000
    // per second and shows 1500 after 0.5 s. If the one changes, the other has to follow.
    const double rate = static_cast<double>(m_lTotalFee) * 0.5;
    ui::Text* pot = textRewardGold.Get();
    for (float elapsed = 0.0f;;)
    {
        const float dt = FrameTime();
        current -= dt * rate;
        // The last frame can overshoot below zero, hence the clamp.
        if (pot)
            pot->SetText(dialogs::Grouped(std::max<int64_t>(0, static_cast<int64_t>(std::floor(current)))));
        elapsed += dt;
        // Time running out and a tap share one ending, so a skipped count leaves the same screen
        // as a full one. The tap is cleared here so that it does not skip a later step as well.
        if (elapsed > kPotSeconds || m_bUserInput)
        {
            m_bUserInput = false;
            if (pot)
                pot->SetText("0");
            SetOn(m_objReward, false);
            // The flow towards the winner has run its course with the pot.
            SetOn(m_objCoinEffectLeft, false);
            SetOn(m_objCoinEffectRight, false);
            SetOn(m_objCoinEffect, false);
            co_return;
        }
        co_await NextTick{};
    }
}

// True if either player's result has a non-zero win or lose bonus; a result that has not arrived
// counts as none.
bool ZorvoUIDialogGameResult::CheckSomeOneHasPinEffect() const
{
    const ZorvoNetData* data = ZorvoNetData::Static;
    if (data == nullptr)
        return false;
    const auto has = [](const std::optional<ZorvoSocket::GamePlayResult>& r)
    { return r && (r->bonus_win_coin != 0 || r->bonus_lose_coin != 0); };
    return has(data->gameResultMine) || has(data->gameResultRival);
}

bool ZorvoUIDialogGameResult::IsExitShown() const
{
    return m_bExitShown;
}

void ZorvoUIDialogGameResult::ShowExitButton()
{
    // Tells DialogSequence that its fallback is no longer needed; Activate clears it for the next
    // game.
    m_bExitShown = true;
    SetOn(m_objButtonRootLose, true);
    if (ui::Text* t = textExit.Get())
        t->SetText(MyGlobals::IsQemTutorial() ? hud::Text(kTextExitTutorial, "OK")
                                              : hud::Text(kTextExit, "EXIT"));
    if (UIAppearCtrl* appear = m_buttonRootAppear.Get())
        appear->Appear();
    WyEventListener::Broadcast("EVENT_UI_PREVENT_INPUT", {false});
}

void ZorvoUIDialogGameResult::OnClick_Exit()
{
    const bool tutorial = MyGlobals::IsQemTutorial();
    if (tutorial)
        dialogs::TutorialEvent("Ev_Tutorial_9");
    else
        AnalyticsMgr::Instance().PlayEndEvent(dialogs::SelectedStage(), std::string(EnumName(MyOutcome())));
    // A second click during the exit restarts its waits instead of running two closings side by
    // side.
    StopRoutine(m_exitRoutine);
    m_exitRoutine = StartRoutine(ExitRoutine(), "ExitRoutine");
    if (!tutorial)
        KelMgr::Instance().ResumeCheck();
}

void ZorvoUIDialogGameResult::OnClick_OpenTourMap()
{
    if (!MyGlobals::IsQemTutorial())
        WyEventListener::Broadcast("EVENT_UI_OPEN_POPUP", {ePOPUP::TOUR_MAP});
    OnClick_Exit();
}

void ZorvoUIDialogGameResult::OnClick_ReMatch()
{
    WyEventListener::Broadcast("EVENT_GOTO_IDLE");
}

void ZorvoUIDialogGameResult::OnClick_Next()
{
    // Only sends the request. The next match starts in EVENT_NET_RECEIVE_DOUBLEMODE_GO once the
    // answer is in.
    WyEventListener::Broadcast("EVENT_NET_SEND_DOUBLE_MODE_GO");
}

Routine ZorvoUIDialogGameResult::ExitRoutine()
{
    if (UIAppearCtrl* appear = m_buttonRootAppear.Get())
        appear->Disappear(false, false);
    co_await WaitSeconds{0.3f};
    // A card hidden for want of a result has nothing to take away and is passed over.
    for (const Handle<ZorvoUIPlayGameResultPlayer>* h : {&resultPlayerL, &resultPlayerR})
        if (ZorvoUIPlayGameResultPlayer* card = h->Get(); card && card->GetSceneObject().ActiveSelf())
            card->Exit();
    co_await WaitSeconds{0.6f};
    if (UIAppearCtrl* appear = m_scriptAppearCtrl.Get())
        appear->Disappear(true, false);
    else
        Deactivate();
    // The routine runs on the component's own object, not on root, so it carries on after root has
    // been switched off.
    co_await WaitSeconds{1.0f};
    if (MyGlobals::IsQemTutorial())
        WyEventListener::Broadcast("EVENT_TUTORIAL_GO_TO_TARGET_SEQUENCE", {kTutorialStepReward});
    // Reached 0.3 + 0.6 + 1.0 = 1.9 s after the exit began; up to here Disappear ignores the
    // queue's close request.
    IsActivate = false;
    // The queue frees its slot once root is off, whatever the appear control's delay was.
    Deactivate();
}
} // namespace zorvo
