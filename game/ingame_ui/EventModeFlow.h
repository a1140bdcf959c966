#pragma once
// The lobby's side of the event modes and of the training result, kept here until the lobby's own
// screen states take it over:
//   - EVENT_UI_STATE SPARE (8) / STRIKE (6): the mode's canvas is made the first time and shown
//     (Initialize; a retry comes back this way on the same canvas);
//   - EVENT_UI_STATE MATCH (4) after an entry: the game is being matched (SpareModeMgr::Loading is set
//     for the spare challenge, so the back key leaves the waiting room alone); once the game master
//     leaves the matching step and loads the alley (EVENT_UI_STATE LOAD, 2) the mode's load-done
//     event closes the panels and Loading is cleared;
//   - EVENT_UI_STATE CHANNEL (3): the player went back; the canvases are released. MAIN (0) clears
//     Loading;
//   - EVENT_UI_STATE RESULT (5) after a training game: the training result dialog is made the first
//     time and shown.
// One per lobby scene; listens on the bus from creation (made by Build). Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zorvo
{
class SceneObject;
class SpareModeMgr;
class StrikeModeMgr;
class TrainModeResultMgr;

class EventModeFlow : public Component
{
    ZORVO_CLASS(EventModeFlow, Component)

public:
    static constexpr int kUiMain = 0, kUiLoad = 2, kUiResult = 5;

    // The flow of the lobby scene (null before one is made or once it is gone).
    static EventModeFlow* Current() { return current.Get(); }

    // Puts the flow into the lobby under parent; its canvases are roots of the lobby's scene.
    static EventModeFlow* Build(SceneObject& parent);

    Handle<SpareModeMgr> m_spare;
    Handle<StrikeModeMgr> m_strike;
    Handle<TrainModeResultMgr> m_trainResult;

    void EVENT_UI_STATE(int inState);

protected:
    void OnDestroy() override;

private:
    enum class Mode
    {
        None,
        Spare,
        Strike,
    };
    void Release();
    static inline Handle<EventModeFlow> current;
    Mode m_mode = Mode::None;
    bool m_matching = false;
};
} // namespace zorvo
