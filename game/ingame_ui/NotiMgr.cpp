#include "game/ingame_ui/NotiMgr.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoTableManager.h"

#include <map>

namespace zorvo
{
// Raisers: the lane master (the hide at the spin phase, the win hints at the roll preparation); the
// HUD calls ShowNoti and HideNoti.
// clang-format off
ZORVO_CLASS_INFO(NotiMgr,
    ZORVO_HANDLER(EVENT_UI_NOTI_HIDE)
    ZORVO_HANDLER(EVENT_UI_NOTI_WIN_CONDITION_FIRST_BALL)
    ZORVO_HANDLER(EVENT_UI_NOTI_WIN_CONDITION_SECOND_BALL)
)
// clang-format on

NotiMgr::Hint NotiMgr::FirstBallHint(int d)
{
    if (d < 0)
        return {kTextInTheLead};
    if (d <= 8)
        return {kTextPinsToWin, d + 1};
    if (d <= 29)
        return {kTextStrikeToStay};
    if (d == 30)
        return {kTextStrikeToTie};
    return {kTextToughSpot};
}

NotiMgr::Hint NotiMgr::SecondBallHint(int d, int iRemainedBall)
{
    if (d < 0)
        return {kTextInTheLead};
    if (d <= 8)
        return d < iRemainedBall ? Hint{kTextPinsToWin, d + 1} : Hint{kTextSpareToStay};
    if (d == 10)
        return {kTextSpareForChance};
    return {kTextToughSpot};
}

void NotiMgr::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void NotiMgr::Start()
{
    TakeParts();
}

void NotiMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void NotiMgr::TakeParts()
{
    if (m_scriptAppearCtrl.Get() == nullptr)
        m_scriptAppearCtrl = GetSceneObject().GetComponentInChildren<UIAppearCtrl>(true);
    if (m_text.Get() == nullptr)
        m_text = GetSceneObject().GetComponentInChildren<ui::Text>(true);
}

namespace
{
// The texts for a run without the string table.
std::string Fallback(int id, int arg)
{
    static const std::map<int, std::string> texts = {
        {NotiMgr::kTextWaitRival, "Waiting for your rival..."},
        {NotiMgr::kTextTouchedDuringRivalTurn, "It's your rival's turn."},
        {NotiMgr::kTextPinsToWin, "Knock down {0} pins to win!"},
        {NotiMgr::kTextStrikeToStay, "Only a strike will keep you in the game!"},
        {NotiMgr::kTextToughSpot, "Tough spot. Give it everything you've got!"},
        {NotiMgr::kTextInTheLead, "You're in the lead. Finish strong!"},
        {NotiMgr::kTextStrikeToTie, "Strike out to tie the game!"},
        {NotiMgr::kTextSpareToStay, "Pick up the spare to stay in the game!"},
        {NotiMgr::kTextSpareForChance, "Make the spare to keep your chance alive!"},
    };
    const auto it = texts.find(id);
    std::string text = it == texts.end() ? std::string() : it->second;
    if (const size_t at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, std::to_string(arg));
    return text;
}
} // namespace

void NotiMgr::SetText(const Hint& hint)
{
    m_iTextId = hint.textId;
    m_iTextArg = hint.arg;
    ui::Text* label = m_text.Get();
    if (label == nullptr)
        return;
    std::string text;
    if (ZorvoTableManager::Static != nullptr)
        text = hint.arg == kNoArg ? ZorvoTableManager::Static->GetString(hint.textId)
                                  : ZorvoTableManager::Static->GetString(hint.textId, hint.arg);
    if (text.empty())
        text = Fallback(hint.textId, hint.arg);
    if (!text.empty()) // a text the table lacks leaves the label as it was
        label->SetText(text);
}

int NotiMgr::ScoreGap()
{
    const ZorvoNetData* data = ZorvoNetData::Static;
    return data ? data->scoreRival - data->scoreMine : 0;
}

void NotiMgr::ShowNoti(eNOTIFICATION eNoti, bool bAutoDisappear, float fDelayAutoDisappear)
{
    TakeParts();
    if (eNoti == eNOTIFICATION::TOUCHED_DURING_RIVAL_TURN)
        SetText({kTextTouchedDuringRivalTurn});
    else if (eNoti == eNOTIFICATION::WAIT_RIVAL)
        SetText({kTextWaitRival});
    UIAppearCtrl* appear = m_scriptAppearCtrl.Get();
    if (appear == nullptr)
        return;
    if (bAutoDisappear)
        appear->Appear(fDelayAutoDisappear);
    else
        appear->Appear();
}

void NotiMgr::HideNoti()
{
    StopRoutine(m_delayedShow);
    TakeParts();
    if (UIAppearCtrl* appear = m_scriptAppearCtrl.Get())
        appear->Disappear(true, false);
}

bool NotiMgr::IsHintPending() const
{
    return IsRoutineRunning(m_delayedShow);
}

void NotiMgr::EVENT_UI_NOTI_HIDE()
{
    HideNoti();
}

void NotiMgr::EVENT_UI_NOTI_WIN_CONDITION_FIRST_BALL()
{
    TakeParts();
    SetText(FirstBallHint(ScoreGap()));
    if (UIAppearCtrl* appear = m_scriptAppearCtrl.Get())
        appear->Appear(kHintSeconds);
}

void NotiMgr::EVENT_UI_NOTI_WIN_CONDITION_SECOND_BALL(int iRemainedBall)
{
    TakeParts();
    SetText(SecondBallHint(ScoreGap(), iRemainedBall));
    StopRoutine(m_delayedShow);
    m_delayedShow = StartRoutine(ShowLater(kSecondBallHintDelay, kHintSeconds), "ShowLater");
}

Routine NotiMgr::ShowLater(float fDelay, float fShowSeconds)
{
    co_await WaitSeconds{fDelay};
    if (UIAppearCtrl* appear = m_scriptAppearCtrl.Get())
        appear->Appear(fShowSeconds);
}
} // namespace zorvo
