/*
 * Drives the lobby's stage carousel: it makes the stage cards, decides which one has the focus,
 * and passes arrow presses and drags on to the cards, which do their own moving. The focus index
 * m_iFocusedSlot ties this together: OnEnable sets it from fees and coins unless a match-making
 * cancel asked to keep it, the arrows and OnSwipeDone change it, and the train and friend buttons
 * follow the lock of the card it points at. Starting a match goes through the lobby: its matching
 * state is asked for first, and the match request is broadcast only once that state is reached.
 */
#include "game/lobby/channel/UIChannelMgr.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EffectSoundMgr.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/ZorvoGlobal.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/data/ZorvoNetData.h"
#include "game/lobby/LobbyMgr.h"
#include "game/lobby/LobbyScene.h"
#include "game/lobby/channel/UIChannelCtrl.h"

#include <algorithm>
#include <cmath>

namespace zorvo
{
// Handlers found by name: keep as written.
ZORVO_CLASS_INFO(UIChannelMgr, ZORVO_HANDLER(EVENT_UI_BUTTON_MATCHING_CANCEL)
                                   ZORVO_HANDLER(EVENT_TOOLTIP_CHANNEL_ACTIVATED))

namespace
{
void ShowButton(const Handle<ui::Button>& h, bool on)
{
    // A handle that is unset or whose button is gone is skipped, so callers need no check of their
    // own.
    if (ui::Button* b = h.Get())
        b->GetSceneObject().SetActive(on);
}
} // namespace

// ---- the rules -------------------------------------------------------------------------------------

int UIChannelMgr::SwipeFocus(int focus, float fTotalDelta, int minIndex, int maxIndex)
{
    // Without stages maxIndex is -1, below minIndex; raising the upper bound to minIndex keeps the
    // range valid for std::clamp, and the result is then minIndex.
    const auto clamp = [&](int f) { return std::clamp(f, minIndex, std::max(minIndex, maxIndex)); };
    if (!std::isfinite(fTotalDelta))
        return clamp(focus);
    // Example with focus 2 and a wide enough range: a total of 1300 gives 2 whole spaces and a
    // rest of 300, past half, so the focus becomes 5. A total of -700 gives -1 and a rest of -200,
    // so it becomes 1.
    constexpr float space = m_fSlotSpaceBetween;
    // Whole card spaces, truncated toward zero (a drag past a thousand spaces is a thousand).
    const float whole = std::clamp(std::trunc(fTotalDelta / space), -1000.0f, 1000.0f);
    // The bound on whole also keeps the cast to int within range, which an arbitrarily large float
    // would not be.
    int f = clamp(focus + static_cast<int>(whole));
    // fmod keeps the sign of the total, so the rest points the same way as the drag. A rest of
    // exactly half a space (250) does not move the focus on.
    const float rest = std::fmod(fTotalDelta, space);
    if (rest > space * 0.5f)
        f = clamp(f + 1);
    else if (rest < -space * 0.5f)
        f = clamp(f - 1);
    return f;
}

// Walks down from the last open stage to the first one whose fee is strictly below the coins. With
// fees 100, 500, 2000, three open stages and 500 coins, it passes 2000 and 500 and returns 0,
// because a fee equal to the coins does not count.
int UIChannelMgr::FirstFocus(int64_t coins, int openStageCount, const std::vector<int64_t>& fees)
{
    const int total = static_cast<int>(fees.size());
    if (total == 0)
        return 0;
    // The clamp covers an open count of 0 and one larger than the table, so the index into fees
    // stays in range.
    for (int i = std::clamp(openStageCount - 1, 0, total - 1); i >= 0; --i)
        if (fees[static_cast<size_t>(i)] < coins)
            return i;
    return 0;
}

int64_t UIChannelMgr::StageFee(int iStageID)
{
    if (ZorvoNetData::Static == nullptr)
        return 0;
    // The kind is checked before AsInt, so an entry that holds no integer counts as a fee of 0.
    const Value v = ZorvoNetData::STAGE_INFO().GetStageInfo(iStageID, eALLEY_DATA::BET_MONEY);
    return v.GetKind() == Value::Kind::Int ? v.AsInt() : 0;
}

int UIChannelMgr::CheckLastSelectableStage()
{
    if (ZorvoNetData::Static == nullptr)
        return 0;
    const netdata::StageInfo& stages = ZorvoNetData::STAGE_INFO();
    // Fees are collected in table order, so a position in this list is also the carousel index
    // that FirstFocus returns.
    std::vector<int64_t> fees;
    for (int i = 0; i < stages.GetTotalStageCount(); ++i)
        fees.push_back(StageFee(stages.GetStageID(i)));
    const netdata::Profile& profile = ZorvoNetData::PROFILE();
    return FirstFocus(profile.coin(), profile.GetOpenStageCount(), fees);
}

void UIChannelMgr::StartMatchMaking()
{
    WyEventListener::Broadcast("EVENT_UI_STATE", {static_cast<int>(LobbyMgr::State::MATCH)});
    LobbyMgr* lobby = LobbyMgr::Current();
    if (lobby == nullptr)
    {
        WyEventListener::Broadcast("EVENT_NET_GO_MATCH");
        return;
    }
    // The wait runs on the lobby manager and not on the carousel, so it does not depend on the
    // carousel staying shown.
    lobby->StartRoutine(GoMatchOnceMatching(), "GoMatchOnceMatching");
}

Routine UIChannelMgr::GoMatchOnceMatching()
{
    // The two states are compared on purpose: the loop waits for the static lobby state to become
    // MATCH, and gives up without broadcasting if the manager is gone or its own state is no
    // longer MATCH. The manager is fetched again each tick because it may go away between ticks.
    while (LobbyMgr::GetLobbyState() != LobbyMgr::State::MATCH)
    {
        const LobbyMgr* lobby = LobbyMgr::Current();
        if (lobby == nullptr || lobby->GetState() != LobbyMgr::State::MATCH)
            co_return; // asked elsewhere meanwhile
        co_await NextTick{};
    }
    co_await NextTick{}; // the queue opens the dialog
    WyEventListener::Broadcast("EVENT_NET_GO_MATCH");
}

// ---- the carousel ----------------------------------------------------------------------------------

void UIChannelMgr::FocusedSlot(int value)
{
    // With no stages the upper bound would be -1, so it is raised to m_iMinIndex to keep the clamp
    // valid.
    m_iFocusedSlot = std::clamp(value, m_iMinIndex, std::max(m_iMinIndex, m_iTotalStageCount - 1));
}

// Returns null when the focus lies outside the card list, as with no cards or a focus of -1, so
// callers must check.
UIChannelCtrl* UIChannelMgr::FocusedCard() const
{
    if (m_iFocusedSlot < 0 || static_cast<size_t>(m_iFocusedSlot) >= m_scriptChannels.size())
        return nullptr;
    return m_scriptChannels[static_cast<size_t>(m_iFocusedSlot)].Get();
}

void UIChannelMgr::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    WyEventListener::AddListener("EVENT_UI_BUTTON_MATCHING_CANCEL", this);
    if (ui::Button* friendButton = m_buttonPlayWithFriend.Get())
        friendButton->onClick.AddListener([] { WyEventListener::Broadcast("EVENT_NET_GO_MATCH"); });
    if (m_objRootInstantiateSlot.Get() == nullptr)
        m_objRootInstantiateSlot = &GetSceneObject();
    // The event card belongs to the events screen, which this lobby does not have yet.
    m_iEventCount = 0;
    m_iMinIndex = 0;
    m_iTotalStageCount =
        ZorvoNetData::Static != nullptr ? ZorvoNetData::STAGE_INFO().GetTotalStageCount() : 0;
    // The template is a std::function and may be empty; calling it then would throw, so it is
    // tested first.
    if (SceneObject* parent = m_objRootInstantiateSlot.Get(); parent != nullptr && m_stageCardTemplate)
        for (int i = 0; i < m_iTotalStageCount; ++i)
            if (UIChannelCtrl* card = m_stageCardTemplate(*parent, i))
            {
                card->GetSceneObject().SetActive(true);
                m_scriptChannels.emplace_back(card);
            }
}

void UIChannelMgr::OnEnable()
{
    // Stages the table gained since the cards were made get theirs now (the table arrives with the
    // sign-in, which may come after the lobby scene is built).
    if (ZorvoNetData::Static != nullptr)
    {
        m_iTotalStageCount = ZorvoNetData::STAGE_INFO().GetTotalStageCount();
        // Starts at the number of cards already held, so showing the screen again does not make
        // duplicates: with 4 cards and 6 stages, only indexes 4 and 5 are made.
        if (SceneObject* parent = m_objRootInstantiateSlot.Get(); parent != nullptr && m_stageCardTemplate)
            for (int i = static_cast<int>(m_scriptChannels.size()); i < m_iTotalStageCount; ++i)
                if (UIChannelCtrl* card = m_stageCardTemplate(*parent, i))
                {
                    card->GetSceneObject().SetActive(true);
                    m_scriptChannels.emplace_back(card);
                }
        // Cards beyond the current stage count are hidden, not destroyed, and show again if the
        // table grows back.
        for (size_t i = 0; i < m_scriptChannels.size(); ++i)
            if (UIChannelCtrl* card = m_scriptChannels[i].Get())
                card->GetSceneObject().SetActive(static_cast<int>(i) < m_iTotalStageCount);
    }

    // The flag works for one showing only: it keeps the old focus now, and the next showing goes
    // back to the first-focus rule unless another cancel sets it.
    if (m_bCameFromMatch)
        m_bCameFromMatch = false;
    else
        m_iFocusedSlot = CheckLastSelectableStage();
    if (ui::Text* t = m_textTrophyCount.Get())
        t->SetText(ZorvoNetData::Static != nullptr
                       ? ZorvoGlobal::SeperateText3UnitByComma(ZorvoNetData::PROFILE().star())
                       : std::string("0"));
    // The focus has to be settled before this loop, because it is handed to each card.
    for (int i = 0; i < m_iTotalStageCount && static_cast<size_t>(i) < m_scriptChannels.size(); ++i)
        if (UIChannelCtrl* card = m_scriptChannels[static_cast<size_t>(i)].Get())
            card->RefreshStageInfo(this, i, m_iFocusedSlot, false);
    ShowButton(m_buttonLeft, true);
    ShowButton(m_buttonRight, true);
    if (m_iFocusedSlot == m_iMinIndex || m_iTotalStageCount <= 1)
        ShowButton(m_buttonLeft, false);
    else if (m_iFocusedSlot == m_iTotalStageCount - 1)
        ShowButton(m_buttonRight, false);
    CheckButtonActivateState_PlayWithFriend();
    CheckButtonActivateState_Train();
    m_bIsSwiping = false;
}

void UIChannelMgr::OnDisable()
{
    // Kept as the game has always done it: the carousel leaves the bus when first hidden.
    WyEventListener::RemoveListener(this);
    m_toolTip = {};
}

void UIChannelMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void UIChannelMgr::ShowArrows()
{
    ShowButton(m_buttonLeft, m_iMinIndex < m_iFocusedSlot);
    ShowButton(m_buttonRight, m_iFocusedSlot < m_iTotalStageCount - 1);
}

// The focus changes before the broadcast, so the event carries the new index and not the one being
// left.
void UIChannelMgr::OnPress_Left()
{
    if (!m_bInputAllowed || m_iFocusedSlot <= m_iMinIndex)
        return;
    FocusedSlot(m_iFocusedSlot - 1);
    WyEventListener::Broadcast("EVENT_STAGE_SLOT_MOVE_LEFT", {m_iFocusedSlot});
    ShowButton(m_buttonLeft, m_iMinIndex < m_iFocusedSlot);
    // After a step to the left there is a stage to the right again, so this arrow needs no test;
    // OnPress_Right mirrors this.
    ShowButton(m_buttonRight, true);
    CheckButtonActivateState_PlayWithFriend();
    CheckButtonActivateState_Train();
}

void UIChannelMgr::OnPress_Right()
{
    if (!m_bInputAllowed || m_iFocusedSlot >= m_iTotalStageCount - 1)
        return;
    FocusedSlot(m_iFocusedSlot + 1);
    WyEventListener::Broadcast("EVENT_STAGE_SLOT_MOVE_RIGHT", {m_iFocusedSlot});
    ShowButton(m_buttonRight, m_iFocusedSlot < m_iTotalStageCount - 1);
    ShowButton(m_buttonLeft, true);
    CheckButtonActivateState_PlayWithFriend();
    CheckButtonActivateState_Train();
}

void UIChannelMgr::OnClick_Training()
{
    if (m_bIsSwiping)
        return;
    // Trains on the focused stage (the selected one); a player who trains counts as past the tutorial,
    // which is not part of the lobby yet. The in-game display exists before the game's first events.
    if (MyGlobals::TutorialStep <= 1)
        MyGlobals::TutorialStep = 2;
    LobbyGameDisplay::Ensure();
    WyEventListener::Broadcast("EVENT_UI_BUTTON_PLAY_TRANINING");
    EffectSoundMgr::Instance().PlaySound(eEFFECT_SOUND::CHANNEL_SELECT, false);
}

void UIChannelMgr::OnClick_BG()
{
    WyEventListener::Broadcast("EVENT_GOTO_IDLE");
}

void UIChannelMgr::OnClick_ToolTipTotalStar()
{
    WyEventListener::Broadcast("EVENT_TOOLTIP_CHANNEL_ACTIVATED");
    // The stop does not rely on the event handler, since the carousel may have left the bus. A
    // routine left over from a click 2 s ago would otherwise hide the new tip after 1 s of its 3.
    if (m_toolTip.IsValid())
        StopRoutine(m_toolTip);
    m_toolTip = StartRoutine(ToolTipRoutine(), "ToolTipRoutine");
}

Routine UIChannelMgr::ToolTipRoutine()
{
    if (UIAppearCtrl* tip = m_scriptAppearToolTip_TotalStar.Get())
        tip->Appear();
    co_await WaitSeconds{m_fToolTipShowTime};
    // The handle is resolved again because the tip may have been destroyed during the wait.
    if (UIAppearCtrl* tip = m_scriptAppearToolTip_TotalStar.Get())
        tip->Disappear(true, false);
}

void UIChannelMgr::EVENT_TOOLTIP_CHANNEL_ACTIVATED()
{
    // The routine is stopped before the tip is closed, so that it cannot act on the tip later.
    if (m_toolTip.IsValid())
        StopRoutine(m_toolTip);
    m_toolTip = {};
    if (UIAppearCtrl* tip = m_scriptAppearToolTip_TotalStar.Get())
        tip->DisableImmediate();
}

void UIChannelMgr::EVENT_UI_BUTTON_MATCHING_CANCEL()
{
    m_bCameFromMatch = true;
}

void UIChannelMgr::OnSwipeStart()
{
    for (const Handle<UIChannelCtrl>& h : m_scriptChannels)
        if (UIChannelCtrl* card = h.Get())
            card->OnSwipeStart();
}

void UIChannelMgr::OnSwiping(glm::vec3 vDelta)
{
    // Set on movement and not in OnSwipeStart, so a touch that has not moved yet does not block
    // OnClick_Training.
    m_bIsSwiping = true;
    for (const Handle<UIChannelCtrl>& h : m_scriptChannels)
        if (UIChannelCtrl* card = h.Get())
            card->OnSwiping(vDelta);
}

void UIChannelMgr::OnSwipeDone(float fTotalDelta)
{
    // SwipeFocus already keeps the result in range. The new focus is worked out before the cards
    // are told, because they settle around it.
    m_iFocusedSlot = SwipeFocus(m_iFocusedSlot, fTotalDelta, m_iMinIndex, m_iTotalStageCount - 1);
    for (const Handle<UIChannelCtrl>& h : m_scriptChannels)
        if (UIChannelCtrl* card = h.Get())
            card->OnSwipeDone(m_iFocusedSlot);
    m_bIsSwiping = false;
    CheckButtonActivateState_Train();
}

void UIChannelMgr::CheckButtonActivateState_PlayWithFriend()
{
    const UIChannelCtrl* card = FocusedCard();
    if (m_iFocusedSlot < 0 || (card != nullptr && card->IsLocked))
        ShowButton(m_buttonPlayWithFriend, false);
}

void UIChannelMgr::CheckButtonActivateState_Train()
{
    if (m_iFocusedSlot == -1)
    {
        ShowButton(m_buttonTrain, false);
        return;
    }
    // A missing card counts like a locked one: training is offered only on an unlocked stage that
    // has a card.
    const UIChannelCtrl* card = FocusedCard();
    ShowButton(m_buttonTrain, card != nullptr && !card->IsLocked);
}

void UIChannelMgr::DelayInput()
{
    StartRoutine(InputDelay(), "InputDelay");
}

Routine UIChannelMgr::InputDelay()
{
    m_bInputAllowed = false;
    co_await WaitSeconds{kInputDelaySeconds};
    m_bInputAllowed = true;
}
} // namespace zorvo
