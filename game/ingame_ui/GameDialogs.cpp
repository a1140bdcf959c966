/*
 * Turns lobby state events into requests for the dialog queue. Build() assembles the canvas while
 * it is inactive, then activates it; from then on the component receives events by handler name
 * and broadcasts dialog requests instead of calling the dialogs. EVENT_NET_GO_MATCH raises a state
 * event, EVENT_UI_STATE compares the new state with the stored one, and entering RESULT goes
 * through a delayed routine. The file-level handle s_dialogs ties Build(), Instance() and the back
 * key's hook to the same live component.
 */
#include "game/ingame_ui/GameDialogs.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/ScreenKit.h"
#include "game/ingame_ui/HudSupport.h"
#include "game/ingame_ui/ZorvoUIDialogGameResult.h"
#include "game/ingame_ui/ZorvoUIDialogMatching.h"
#include "game/shell/BackButtonMgr.h"
#include "game/shell/PreventInputMgr.h"
#include "game/shell/ZorvoUIDialogManager.h"

namespace zorvo
{
// Handlers found by name: keep as written.
ZORVO_CLASS_INFO(GameDialogs, ZORVO_HANDLER(EVENT_UI_STATE) ZORVO_HANDLER(EVENT_NET_GO_MATCH))

namespace
{
Handle<GameDialogs> s_dialogs;

void Queue(const char* name, ZorvoUIDialogBase::Type type)
{
    WyEventListener::Broadcast(name, {type});
}
} // namespace

GameDialogs* GameDialogs::Build(SceneObject* parent)
{
    // The handle yields null once the component is gone, so a later call builds a new canvas
    // instead of returning a dead one.
    if (GameDialogs* existing = s_dialogs.Get())
        return existing;
    SceneObject* canvas = SceneObject::Create(kCanvasName, parent);
    canvas->SetActive(false); // wired before its first enable
    canvas->AddComponent<ui::CanvasScaler>();
    canvas->AddComponent<ui::Canvas>()->SetSortingOrder(kSortingOrder);
    ui::RectOf(*canvas);

    // The queue finds the dialogs below it when it wakes.
    SceneObject* queue = kit::Widget(*canvas, "Dialogs", kit::Place::Fill());
    queue->AddComponent<ZorvoUIDialogManager>();
    BuildMatching(*queue);
    BuildGameResult(*queue);

    // The overlay that blocks input while the result counts; a tap on it cuts the running step short.
    SceneObject* blockerHolder = SceneObject::Create("PreventInput", canvas);
    auto* prevent = blockerHolder->AddComponent<PreventInputMgr>();
    SceneObject* blocker = kit::Widget(*canvas, "PreventInputBlocker", kit::Place::Fill());
    blocker->AddComponent<ui::Image>()->SetColor(render::Color(0.0f, 0.0f, 0.0f, 0.0f));
    // The click callback holds a handle, not the raw pointer, so a click after the component's
    // destruction does nothing.
    Handle<PreventInputMgr> hp(prevent);
    blocker->AddComponent<ui::Button>()->onClick.AddListener(
        [hp]
        {
            if (PreventInputMgr* p = hp.Get())
                p->OnClick_PreventUserInput();
        });
    // Only the blocker is switched off. PreventInputMgr sits on its own holder, which stays
    // active.
    blocker->SetActive(false);
    prevent->m_objPreventInput = blocker;

    auto* glue = canvas->AddComponent<GameDialogs>();
    s_dialogs = glue;
    BackButtonMgr::Screen& screen = BackButtonMgr::Instance().screen;
    // A hook that is already set is kept. The lambda captures nothing and reads s_dialogs at call
    // time, so it follows a rebuilt canvas and answers kUiMain while there is none.
    if (!screen.lobbyState)
        screen.lobbyState = []
        {
            const GameDialogs* d = s_dialogs.Get();
            return d ? d->LobbyState() : kUiMain;
        };
    if (!screen.isMatchComplete)
        screen.isMatchComplete = [] { return ZorvoUIDialogMatching::IsMatchComplete; };
    canvas->SetActive(true);
    return glue;
}

GameDialogs* GameDialogs::Instance()
{
    return s_dialogs.Get();
}

void GameDialogs::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void GameDialogs::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

int GameDialogs::LobbyState() const
{
    return ZorvoUIDialogGameResult::IsActivate ? kUiResult : m_state;
}

void GameDialogs::EVENT_NET_GO_MATCH()
{
    if (m_state != kUiMatch)
        WyEventListener::Broadcast("EVENT_UI_STATE", {kUiMatch});
}

void GameDialogs::EVENT_UI_STATE(int inState)
{
    const int before = m_state;
    // The new state is stored first and the old one kept in before, as both are needed below.
    // Going from 4 to 5 closes the matching dialog and then schedules the result; 5 to 5 does
    // nothing.
    m_state = inState;
    if (inState == before)
        return;
    // Going 6, 4, 5 never asks for the matching dialog, so the flag stays false and no close
    // request is sent.
    if (before == kUiMatch && m_bMatching)
    {
        m_bMatching = false;
        Queue("EVENT_UI_DIALOG_DEACTIVATE", ZorvoUIDialogBase::Type::MATCHING);
    }
    // A challenge's waiting room takes its own match request: no matching dialog over it.
    if (inState == kUiMatch && before != kUiStrike && before != kUiSpare)
    {
        m_bMatching = true;
        Queue("EVENT_UI_DIALOG_ACTIVATE", ZorvoUIDialogBase::Type::MATCHING);
    }
    // The training result is the event-mode flow's (EventModeFlow.h).
    if (inState == kUiResult && !hud::IsTrain())
    {
        // Dropping the earlier routine first means that re-entering RESULT within the delay
        // restarts the wait and gives one request, not two.
        StopRoutine(m_result);
        m_result = StartRoutine(OpenResultLater(), "OpenResultLater");
    }
}

Routine GameDialogs::OpenResultLater()
{
    co_await WaitSeconds{kResultDelay};
    Queue("EVENT_UI_DIALOG_ACTIVATE", ZorvoUIDialogBase::Type::GAME_RESULT);
}
} // namespace zorvo
