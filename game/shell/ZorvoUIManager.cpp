/*
 * Runs one routine per screen state, each switching the root panels for its state. Awake registers
 * the event handler and prepares the panels, and Start enters MAIN. A routine sets its panels,
 * waits tick by tick while m_State is still its own, undoes what its state needs undone and calls
 * NextState to hand over. The event handler only passes the wanted state on; the running routine
 * does the handover.
 */
#include "game/shell/ZorvoUIManager.h"

#include "game/core/WyEventListener.h"
#include "game/shell/ZorvoUIDialogBase.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoUIManager,
                 ZORVO_HANDLER(EVENT_UI_STATE) ZORVO_ROUTINE(MAIN_STATE) ZORVO_ROUTINE(PLAY_STATE)
                     ZORVO_ROUTINE(LOAD_STATE) ZORVO_ROUTINE(CHANNEL_STATE) ZORVO_ROUTINE(MATCH_STATE)
                         ZORVO_ROUTINE(RESULT_STATE))

namespace
{
void SetOn(const Handle<SceneObject>& h, bool on)
{
    if (SceneObject* o = h.Get())
        o->SetActive(on);
}
void Call(const std::function<void()>& f)
{
    if (f)
        f();
}
void RaiseDialog(const char* name, ZorvoUIDialogBase::Type type)
{
    WyEventListener::Broadcast(name, {type});
}
} // namespace

void ZorvoUIManager::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    PreparePanels();
}

void ZorvoUIManager::PreparePanels()
{
    // The match screen is not switched on here: it only gets its initialise hook, called while the
    // main and loading panels are on.
    SetOn(uiMain, true);
    SetOn(uiLoad, true);
    Call(playInitialize);
    SetOn(uiChannel, true);
    // MAIN's routine switches this panel on again after Start.
    SetOn(uiMain, false);
    SetOn(uiLoad, false);
    // The carousel stands in only when there is no channel panel; with both present it stays as
    // the scene set it.
    if (uiChannel)
        SetOn(uiChannel, false);
    else
        SetOn(uiChannelMgr, false);
}

void ZorvoUIManager::Start()
{
    SetNextState(State::MAIN);
    // No routine is running yet that could notice the new state, so the first one is started by
    // hand.
    NextState();
}

void ZorvoUIManager::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void ZorvoUIManager::EVENT_UI_STATE(int inState)
{
    // Only states with a routine hand over; the lobby's later states (event modes, END) are not ours.
    if (inState < 0 || inState >= static_cast<int>(State::END))
        return;
    SetNextState(static_cast<State>(inState));
}

// Its panels stay on at exit. LOAD and MATCH switch them off on entry, while PLAY, CHANNEL and
// RESULT leave uiMain as it is.
Routine ZorvoUIManager::MAIN_STATE()
{
    SetOn(uiMain, true);
    SetOn(uiMainTitle, true);
    Call(titleEnableExp);
    if (uiMainMenu)
    {
        SetOn(uiMainMenu, true);
        if (mainMenuActivate)
            mainMenuActivate(true);
    }
    SetOn(m_objBG_Result, false);
    while (m_State == State::MAIN)
        co_await NextTick{};
    NextState();
}

Routine ZorvoUIManager::PLAY_STATE()
{
    SetOn(uiPlay, true);
    SetOn(m_objBG_Result, false);
    while (m_State == State::PLAY)
        co_await NextTick{};
    SetOn(uiPlay, false);
    NextState();
}

Routine ZorvoUIManager::LOAD_STATE()
{
    SetOn(uiLoad, true);
    SetOn(uiMainTitle, false);
    SetOn(uiMain, false);
    SetOn(uiMainMenu, false);
    SetOn(m_objBG_Result, true);
    while (m_State == State::LOAD)
        co_await NextTick{};
    SetOn(uiLoad, false);
    NextState();
}

Routine ZorvoUIManager::CHANNEL_STATE()
{
    if (uiChannel)
        SetOn(uiChannel, true);
    else
        SetOn(uiChannelMgr, true);
    SetOn(uiMainTitle, true);
    Call(titleEnableStar);
    if (uiMainMenu)
    {
        SetOn(uiMainMenu, true);
        if (mainMenuActivate)
            mainMenuActivate(false);
    }
    SetOn(m_objBG_Result, true);
    while (m_State == State::CHANNEL)
        co_await NextTick{};
    if (uiChannel)
        SetOn(uiChannel, false);
    else
        SetOn(uiChannelMgr, false);
    NextState();
}

Routine ZorvoUIManager::MATCH_STATE()
{
    // This only queues the dialog; it appears when ZorvoUIDialogManager reaches it in its own
    // routine.
    RaiseDialog("EVENT_UI_DIALOG_ACTIVATE", ZorvoUIDialogBase::Type::MATCHING);
    SetOn(uiMain, false);
    SetOn(uiMainTitle, false);
    SetOn(uiMainMenu, false);
    SetOn(m_objBG_Result, true);
    while (m_State == State::MATCH)
        co_await NextTick{};
    RaiseDialog("EVENT_UI_DIALOG_DEACTIVATE", ZorvoUIDialogBase::Type::MATCHING);
    NextState();
}

Routine ZorvoUIManager::RESULT_STATE()
{
    RaiseDialog("EVENT_UI_DIALOG_ACTIVATE", ZorvoUIDialogBase::Type::GAME_RESULT);
    SetOn(m_objBG_Result, true);
    while (m_State == State::RESULT)
        co_await NextTick{};
    RaiseDialog("EVENT_UI_DIALOG_DEACTIVATE", ZorvoUIDialogBase::Type::GAME_RESULT);
    NextState();
}
} // namespace zorvo
