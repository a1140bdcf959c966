/*
 * Turns a released back key into one step back: it closes the newest popup on the stack or, with
 * none open, broadcasts the event that fits the lobby's screen. Update polls the key, OnBackKey
 * applies the gates, and ActByScreen reports whether it raised an event, so the delay starts when
 * something happened. The stack holds handles, so an entry may outlive its popup and each lookup
 * checks for null. Initialize comes before the pushes of a new lobby, since it empties the stack.
 */
#include "game/shell/BackButtonMgr.h"

#include "engine/input/Input.h"
#include "game/core/ManagerInstance.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/shell/PopupCtrl.h"
#include "game/shell/PreventInputMgr.h"

#include <algorithm>

namespace zorvo
{
ZORVO_CLASS_INFO(BackButtonMgr, ZORVO_HANDLER(EVENT_UI_STATE))

Handle<BackButtonMgr> BackButtonMgr::instance;

BackButtonMgr& BackButtonMgr::Instance()
{
    return ManagerInstance(instance, "BackButtonMgr");
}

void BackButtonMgr::Awake()
{
    instance = this;
}

void BackButtonMgr::Initialize()
{
    WyEventListener::RemoveListener(this); // a second lobby must not register the handlers twice
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    m_stackPopupCtrl.clear();
}

void BackButtonMgr::Popup_Push(PopupCtrl* popup)
{
    m_stackPopupCtrl.emplace_back(popup);
}

void BackButtonMgr::Popup_Pop()
{
    if (!m_stackPopupCtrl.empty())
        m_stackPopupCtrl.pop_back();
}

// Removes each entry of this type, at whatever depth. An entry whose popup no longer exists has no
// type to compare and stays.
void BackButtonMgr::Popup_Pop_Ignore_Order(ePOPUP eType)
{
    std::erase_if(m_stackPopupCtrl,
                  [eType](const Handle<PopupCtrl>& p)
                  {
                      const PopupCtrl* c = p.Get();
                      return c && c->m_ePopupType == eType;
                  });
}

void BackButtonMgr::Popup_Remove(const PopupCtrl* popup)
{
    // Searches from the newest end, so if a popup was pushed twice its latest entry goes.
    auto it = std::find_if(m_stackPopupCtrl.rbegin(), m_stackPopupCtrl.rend(),
                           [popup](const Handle<PopupCtrl>& p) { return p.Get() == popup; });
    // erase needs a forward iterator, and base() of a reverse iterator points one past its
    // element. With three entries and a match on the last, it.base() is end() while
    // next(it).base() is index 2, the match itself.
    if (it != m_stackPopupCtrl.rend())
        m_stackPopupCtrl.erase(std::next(it).base());
}

void BackButtonMgr::Popup_PopAndClose()
{
    if (m_stackPopupCtrl.empty())
        return;
    // The entry leaves the stack before the popup closes, so code run by CloseByBackButton already
    // sees the stack without it.
    Handle<PopupCtrl> top = m_stackPopupCtrl.back();
    m_stackPopupCtrl.pop_back();
    if (PopupCtrl* p = top.Get())
        p->CloseByBackButton();
}

bool BackButtonMgr::IsPopupOpen(ePOPUP eType) const
{
    return std::ranges::any_of(m_stackPopupCtrl,
                               [eType](const Handle<PopupCtrl>& p)
                               {
                                   const PopupCtrl* c = p.Get();
                                   return c && c->m_ePopupType == eType;
                               });
}

void BackButtonMgr::EVENT_UI_STATE(int inState)
{
    m_eLobbyState = inState;
}

void BackButtonMgr::Update()
{
    if (const input::Input* in = input::Input::Current(); in && in->IsBackReleased())
        OnBackKey();
}

void BackButtonMgr::OnBackKey()
{
    if (PrefsMgr::Instance().GetInt(PrefsMgr::strTutorialComplete, 0) == 0 || !m_bInputAllowed ||
        PreventInputMgr::IsPreventInput)
        return;
    if (!m_stackPopupCtrl.empty())
    {
        Popup_PopAndClose();
        StartDelay();
        return;
    }
    // A screen with nothing to do returns false and leaves the key live for the next press.
    if (ActByScreen())
        StartDelay();
}

bool BackButtonMgr::ActByScreen()
{
    // Calls a hook if it is set, else gives the fallback, because calling an empty std::function
    // throws.
    auto read = [](const auto& f, auto fallback) { return f ? f() : fallback; };
    const int state = read(screen.lobbyState, 0);
    auto raise = [](const char* name)
    {
        WyEventListener::Broadcast(name);
        return true;
    };
    switch (state)
    {
    case 4: // MATCH
        if (read(screen.isMatchComplete, false) || MyGlobals::TutorialStep < 2)
            return false;
        return raise("EVENT_MATCH_CANCEL");
    case 6: // STRIKE
    case 8: // SPARE
        if (read(screen.isModeLoading, false))
            return false;
        return raise("EVENT_MODE_CLOSE_WAITING_ROOM");
    case 3: // CHANNEL
        raise("EVENT_UI_MENU_GO_HOME");
        return raise("EVENT_GOTO_IDLE");
    case 0: // MAIN
        return raise(read(screen.menuState, 2) == 2 ? "EVENT_POPUP_OPEN_QUIT_GAME" : "EVENT_UI_MENU_GO_HOME");
    case 1: // PLAY
        return raise(Popup_ChallengeOverActivated ? "EVENT_POPUP_CLOSE_CHALLENGE_OVER"
                                                  : "EVENT_UI_PAUSE_POPUP_ACTIVATE");
    case 5: // RESULT
    case 7: // STRIKE_RESULT
    case 9: // SPARE_RESULT
        return raise("EVENT_GAME_RESULT_EXIT");
    default: // LOAD, END
        return false;
    }
}

void BackButtonMgr::StartDelay()
{
    // Ends the earlier wait first; otherwise it would allow input again before the new delay has
    // run out.
    StopRoutine(m_delay);
    m_delay = StartRoutine(InputDelay(), "InputDelay");
}

Routine BackButtonMgr::InputDelay()
{
    m_bInputAllowed = false;
    co_await WaitSeconds{m_fInputDelay};
    m_bInputAllowed = true;
}
} // namespace zorvo
