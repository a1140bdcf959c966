/*
 * Turns the lobby's EVENT_UI_STATE numbers into work on three canvases: the spare challenge, the
 * strike challenge and the training result. A challenge state makes its canvas when the handle is
 * empty, records the mode and initializes the canvas. A match state then sets m_matching, and the
 * next load state uses that flag up to broadcast the mode's load-done event once. The channel
 * state releases both challenge canvases and forgets the mode, while the training dialog is kept
 * for the next game.
 */
#include "game/ingame_ui/EventModeFlow.h"

#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"
#include "game/ingame_ui/EventModeRewards.h"
#include "game/ingame_ui/EventModeScreens.h"
#include "game/ingame_ui/HudSupport.h"
#include "game/ingame_ui/SpareModeMgr.h"
#include "game/ingame_ui/StrikeModeMgr.h"
#include "game/ingame_ui/TrainModeResultMgr.h"

namespace zorvo
{
ZORVO_CLASS_INFO(EventModeFlow, ZORVO_HANDLER(EVENT_UI_STATE))

EventModeFlow* EventModeFlow::Build(SceneObject& parent)
{
    auto* flow = SceneObject::Create("EventModeFlow", &parent)->AddComponent<EventModeFlow>();
    // Listening from creation: the lobby's screen may still be hidden when it is made.
    current = flow;
    WyEventListener::AddListener(StaticClass(), flow, "EVENT_");
    return flow;
}

namespace
{
// A canvas made under the flow becomes a root of the flow's own scene (the lobby's, which stays
// loaded), whichever scene is active at the time.
template <class T> T* AtSceneRoot(T* made)
{
    made->GetSceneObject().SetParent(nullptr, false);
    return made;
}
} // namespace

void EventModeFlow::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void EventModeFlow::Release()
{
    if (SpareModeMgr* spare = m_spare.Get())
        spare->ReleaseCanvas();
    if (StrikeModeMgr* strike = m_strike.Get())
        strike->ReleaseCanvas();
    // Emptying the handles makes the next spare or strike state build a new canvas instead of
    // initializing one that has just been released.
    m_spare.Reset();
    m_strike.Reset();
    m_mode = Mode::None;
    m_matching = false;
    SpareModeMgr::Loading = false;
}

void EventModeFlow::EVENT_UI_STATE(int inState)
{
    switch (inState)
    {
    case eventmode::kUiSpare:
        if (m_spare.Get() == nullptr)
            m_spare = AtSceneRoot(EventModeScreens::BuildSpare(&GetSceneObject()));
        m_mode = Mode::Spare;
        m_matching = false;
        m_spare.Get()->Initialize();
        return;
    case eventmode::kUiStrike:
        if (m_strike.Get() == nullptr)
            m_strike = AtSceneRoot(EventModeScreens::BuildStrike(&GetSceneObject()));
        m_mode = Mode::Strike;
        m_matching = false;
        m_strike.Get()->Initialize();
        return;
    case eventmode::kUiMatch:
        // With no challenge open, a match belongs to another kind of game and must not set the
        // flags.
        if (m_mode == Mode::None)
            return;
        m_matching = true;
        if (m_mode == Mode::Spare)
            SpareModeMgr::Loading = true;
        return;
    case kUiLoad:
        // A load without a match before it ends no challenge entry. Clearing the flag below also
        // keeps a second load in a row from broadcasting again.
        if (!m_matching)
            return;
        m_matching = false;
        SpareModeMgr::Loading = false;
        WyEventListener::Broadcast(m_mode == Mode::Spare ? "EVENT_SPARE_MODE_LOAD_DONE"
                                                         : "EVENT_STRIKE_MODE_LOAD_DONE");
        return;
    case eventmode::kUiChannel:
        Release();
        return;
    case kUiMain:
        // The mode and the canvases stay as they are here; Release is left to the channel state.
        SpareModeMgr::Loading = false;
        m_matching = false;
        return;
    case kUiResult:
        if (!hud::IsTrain())
            return;
        if (m_trainResult.Get() == nullptr)
            m_trainResult = AtSceneRoot(EventModeScreens::BuildTrainResult(&GetSceneObject()));
        m_trainResult.Get()->Activate(true);
        return;
    default:
        return;
    }
}
} // namespace zorvo
