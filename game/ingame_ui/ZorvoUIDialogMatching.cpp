/*
 * Drives the match-making screen from bus events and three coroutines. Activate resets the flags
 * and calls EVENT_NET_MATCH_WAIT, which puts the cards in their waiting state and starts
 * WaitRoutine. The two session handlers only set a flag each; WaitRoutine polls both and then
 * calls EVENT_NET_MATCH_COMPLETE. That fills the cards and starts BettingAnimation, directly or,
 * in the tutorial, through TutorialComplete. dealCoinAmount carries the stake from there into the
 * animation.
 */
#include "game/ingame_ui/ZorvoUIDialogMatching.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/EffectSoundMgr.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/data/ZorvoNetData.h"
#include "game/ingame_ui/DialogSupport.h"
#include "game/ingame_ui/PlayerPictures.h"
#include "game/ingame_ui/ZorvoUIGameMatchPlayer.h"
#include "game/match/ZorvoLaneMaster.h"

#include <cmath>

namespace zorvo
{
// Handlers and routines found by name: keep as written.
// clang-format off
ZORVO_CLASS_INFO(ZorvoUIDialogMatching,
    ZORVO_HANDLER(EVENT_NET_MATCH_WAIT)
    ZORVO_HANDLER(EVENT_NET_RECEIVE_MATCH_MAKING_SUCCESS)
    ZORVO_HANDLER(EVENT_NET_ENTER_GAME_STATE)
    ZORVO_HANDLER(EVENT_NET_MATCH_COMPLETE)
    ZORVO_HANDLER(EVENT_UI_SET_PLAYER_PICTURE)
    ZORVO_HANDLER(EVENT_UI_SET_RIVAL_PICTURE)
    ZORVO_HANDLER(EVENT_MATCH_CANCEL))
// clang-format on

namespace
{
void SetOn(const Handle<SceneObject>& h, bool on)
{
    if (SceneObject* o = h.Get())
        o->SetActive(on);
}

float FrameTime()
{
    return Runtime::Current().GetClock().DeltaTime();
}
} // namespace

void ZorvoUIDialogMatching::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    if (ui::Button* b = buttonCancel.Get())
    {
        // The listener holds a handle and looks the dialog up at each click, so a button that
        // outlives the dialog does not call into a destroyed object.
        Handle<ZorvoUIDialogMatching> self(this);
        b->onClick.AddListener(
            [self]
            {
                if (ZorvoUIDialogMatching* d = self.Get())
                    d->OnCancel();
            });
    }
}

void ZorvoUIDialogMatching::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void ZorvoUIDialogMatching::ShowCancel(bool on)
{
    if (ui::Button* b = buttonCancel.Get())
        b->GetSceneObject().SetActive(on);
}

void ZorvoUIDialogMatching::SetPot(int64_t pot)
{
    if (ui::Text* t = textEntryFee.Get())
        t->SetText(dialogs::Grouped(pot));
}

void ZorvoUIDialogMatching::Activate(bool isActive)
{
    if (!isActive)
        return;
    // Cleared before the wait starts below: flags left from an earlier search would let
    // WaitRoutine complete the new one at once.
    IsMatchComplete = false;
    m_bRivalInfoSetted = false;
    m_bBetMoneyInfoSetted = false;
    SetOn(root, true);
    const int stage = dialogs::SelectedStage();
    if (ui::Text* t = textChannelName.Get())
        t->SetText(dialogs::StageText(stage, eALLEY_DATA::NAME_FRONT));
    if (ui::Text* t = textAlleyName.Get())
        t->SetText(dialogs::StageText(stage, eALLEY_DATA::NAME_BACK));
    if (ui::Button* b = buttonCancel.Get())
        b->SetInteractable(true);
    SetOn(m_objGreatChallenge, dialogs::IsDoubleMode());
    PlayerPictures::SetPlayerPicture(true);
    if (ZorvoUIGameMatchPlayer* me = playerL.Get())
        me->SetFlag(PlayerPictures::GetPlayerFlag(true));
    // Called directly, so opening shows the waiting state without needing the event to be sent.
    EVENT_NET_MATCH_WAIT();
    if (MyGlobals::IsQemTutorial())
        dialogs::TutorialEvent("Ev_Tutorial_1");
}

void ZorvoUIDialogMatching::Disappear()
{
    // Once the dialog is closing, session reports that come in late must not start the betting
    // through this routine.
    StopRoutine(m_wait);
    if (UIAppearCtrl* appear = m_scriptAppearCtrl.Get())
        appear->Disappear(true, false);
    else
        Deactivate();
}

void ZorvoUIDialogMatching::EVENT_NET_MATCH_WAIT()
{
    ZorvoUIGameMatchPlayer* me = playerL.Get();
    ZorvoUIGameMatchPlayer* rival = playerR.Get();
    if (me)
        me->WaitingMatch();
    if (rival)
        rival->WaitingMatchRival();
    const int stage = dialogs::SelectedStage();
    int64_t stake = dialogs::StageNumber(stage, eALLEY_DATA::BET_MONEY);
    // In double mode the stake comes from my profile, not from the stage table.
    if (dialogs::IsDoubleMode() && ZorvoNetData::Static != nullptr)
        stake = ZorvoNetData::PROFILE().DoubleMode_BetMoney;
    if (me && ZorvoNetData::Static != nullptr)
    {
        const netdata::Profile& p = ZorvoNetData::PROFILE();
        me->FillPlayerInfo(p.name, p.star(), stake, false);
    }
    SetPot(0);
    ShowCancel(MyGlobals::TutorialStep > 2);
    SetOn(rootReward, false);
    StopRoutine(m_wait);
    m_wait = StartRoutine(WaitRoutine(), "WaitRoutine");
}

// Polling two flags lets the session's reports come in either order. They are cleared before
// completion, so one pair of reports completes one wait. The tutorial needs no reports and
// completes after a fixed second.
Routine ZorvoUIDialogMatching::WaitRoutine()
{
    if (MyGlobals::IsQemTutorial())
    {
        ShowCancel(false);
        co_await WaitSeconds{kTutorialWait};
        m_bRivalInfoSetted = m_bBetMoneyInfoSetted = false;
        EVENT_NET_MATCH_COMPLETE();
        co_return;
    }
    while (!(m_bRivalInfoSetted && m_bBetMoneyInfoSetted))
        co_await NextTick{};
    m_bRivalInfoSetted = m_bBetMoneyInfoSetted = false;
    EVENT_NET_MATCH_COMPLETE();
}

void ZorvoUIDialogMatching::EVENT_NET_RECEIVE_MATCH_MAKING_SUCCESS()
{
    IsMatchComplete = true;
    ShowCancel(false);
    EffectSoundMgr::Instance().PlaySound(eEFFECT_SOUND::MATCH_COMPLETE, false);
    // Being matched is not enough to go on: WaitRoutine also needs the flag set by
    // EVENT_NET_ENTER_GAME_STATE.
    m_bRivalInfoSetted = true;
}

void ZorvoUIDialogMatching::EVENT_NET_ENTER_GAME_STATE()
{
    IsMatchComplete = true;
    ShowCancel(false);
    m_bBetMoneyInfoSetted = true;
}

void ZorvoUIDialogMatching::EVENT_NET_MATCH_COMPLETE()
{
    IsMatchComplete = true;
    ZorvoUIGameMatchPlayer* me = playerL.Get();
    ZorvoUIGameMatchPlayer* rival = playerR.Get();
    if (me)
        me->CompleteMatch();
    if (rival)
        rival->CompleteMatch();
    // The tutorial leaves before the match data is read; TutorialComplete fills both cards from
    // the stage table and fixed values instead.
    if (MyGlobals::IsQemTutorial())
    {
        StopRoutine(m_tutorial);
        m_tutorial = StartRoutine(TutorialComplete(), "TutorialComplete");
        ShowCancel(false);
        SetOn(rootReward, true);
        return;
    }
    ZorvoNetData* data = ZorvoNetData::Static;
    // Without a deal the stake is 0, and the cards and the pot show 0 too.
    dealCoinAmount = data && data->matchDealInfo ? data->matchDealInfo->coin_deal : 0;
    if (data != nullptr)
    {
        if (me)
            me->FillPlayerInfo(data->profile.name, data->profile.star(), dealCoinAmount, false);
        if (rival)
            rival->FillPlayerInfo(data->profileRival.name, data->profileRival.star(), dealCoinAmount, true);
    }
    // Two counts running together would write different amounts to the same texts.
    StopRoutine(m_betting);
    m_betting = StartRoutine(BettingAnimation(), "BettingAnimation");
    ShowCancel(false);
    SetOn(rootReward, true);
}

Routine ZorvoUIDialogMatching::BettingAnimation()
{
    // Double mode replaces the stake set by the caller, for the count as well as for the final
    // pot.
    if (dialogs::IsDoubleMode())
    {
        if (MyGlobals::IsQemTutorial())
            dealCoinAmount = dialogs::StageNumber(kDefaultStage, eALLEY_DATA::BET_MONEY);
        else if (ZorvoNetData::Static != nullptr)
            dealCoinAmount = ZorvoNetData::PROFILE().DoubleMode_BetMoney;
    }
    co_await WaitSeconds{kBetDelay};
    SetOn(rootCoinFly, true);
    EffectSoundMgr::Instance().PlaySound(eEFFECT_SOUND::CHANNEL_BET, false);
    const float stake = static_cast<float>(dealCoinAmount);
    // The step runs after the co_await, so it adds the time of the frame just begun. The first
    // pass, at t = 0, shows the full stakes and an empty pot.
    for (float t = 0.0f; t <= kBetSeconds; t += FrameTime())
    {
        // The factor 0.5 is 1 / kBetSeconds, so the two must change together. With a stake of
        // 1000, at t = 0.5 each card shows 750 and the pot 500; the three add up to 2000
        // throughout.
        const auto card = static_cast<int64_t>(stake - 0.5f * t * stake);
        // The cards are looked up again each frame, as one may have gone while the routine was
        // suspended.
        for (const Handle<ZorvoUIGameMatchPlayer>* h : {&playerL, &playerR})
            if (ZorvoUIGameMatchPlayer* p = h->Get())
                p->SetCoinText(card);
        SetPot(static_cast<int64_t>(0.5f * t * (2.0f * stake)));
        co_await NextTick{};
    }
    // The loop usually stops short of exactly 2 s, and a float holds whole numbers exactly only up
    // to 16,777,216. The end values are therefore written separately, the pot from the 64-bit
    // stake.
    for (const Handle<ZorvoUIGameMatchPlayer>* h : {&playerL, &playerR})
        if (ZorvoUIGameMatchPlayer* p = h->Get())
            p->SetCoinText(0);
    SetPot(2 * dealCoinAmount);
    SetOn(rootCoinFly, false);
}

Routine ZorvoUIDialogMatching::TutorialComplete()
{
    dealCoinAmount = dialogs::StageNumber(kTutorialStage, eALLEY_DATA::BET_MONEY);
    if (ZorvoUIGameMatchPlayer* me = playerL.Get(); me && ZorvoNetData::Static)
        me->FillPlayerInfo(ZorvoNetData::PROFILE().name, 0, dealCoinAmount, false);
    if (ZorvoUIGameMatchPlayer* rival = playerR.Get())
        rival->FillPlayerInfo(MyGlobals::TutorialAIName, 10, dealCoinAmount, true);
    StopRoutine(m_betting);
    m_betting = StartRoutine(BettingAnimation(), "BettingAnimation");
    // The animation takes 0.5 + 2.0 = 2.5 s, so the stage is asked for about half a second after
    // the pot is full. Shortening this delay below that would cut into the count.
    co_await WaitSeconds{kTutorialStageDelay};
    WyEventListener::Broadcast("EVENT_TUTORIAL_ENTER_STAGE");
}

void ZorvoUIDialogMatching::EVENT_UI_SET_PLAYER_PICTURE(const ZorvoSprite& sprite)
{
    if (ZorvoUIGameMatchPlayer* me = playerL.Get())
    {
        me->SetPicture(sprite);
        me->SetFlag(PlayerPictures::GetPlayerFlag(true));
    }
}

void ZorvoUIDialogMatching::EVENT_UI_SET_RIVAL_PICTURE(const ZorvoSprite& sprite)
{
    if (ZorvoUIGameMatchPlayer* rival = playerR.Get())
    {
        rival->SetPicture(sprite);
        rival->SetFlag(PlayerPictures::GetPlayerFlag(false));
    }
}

void ZorvoUIDialogMatching::EVENT_MATCH_CANCEL()
{
    OnCancel();
}

void ZorvoUIDialogMatching::OnCancel()
{
    WyEventListener::Broadcast("EVENT_UI_BUTTON_MATCHING_CANCEL");
    WyEventListener::Broadcast("EVENT_NET_FORCE_GOTO_LOBBY");
    // Keeps a second click from sending the cancel again; Activate makes the button usable for the
    // next search.
    if (ui::Button* b = buttonCancel.Get())
        b->SetInteractable(false);
    // The local double-mode state is reset here at once, without waiting for an answer to the stop
    // request sent below.
    if (ZorvoLaneMaster* lane = ZorvoLaneMaster::Static)
    {
        lane->IsDoubleMode = false;
        lane->DoubleModeCount = 0;
    }
    WyEventListener::Broadcast("EVENT_NET_SEND_DOUBLE_MODE_STOP");
}
} // namespace zorvo
