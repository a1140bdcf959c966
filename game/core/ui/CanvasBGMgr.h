#pragma once
// The lobby's full-screen backgrounds (home, result, match) and the canvas scaling rule.
//
// CanvasBGMgr: EVENT_UI_ACTIVATE_BACKGROUND(kind, delay) waits delay seconds of game time, switches
// every background off and then the one of that kind on (none for NONE). A newer request cancels a
// pending one.
// CanvasScaleAssistance: when created, its canvas scaler scales with the screen size: Expand on
// screens narrower than 9:16 (the whole reference frame stays visible), Shrink otherwise. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasScaler.h"

#include <functional>
#include <vector>

namespace zorvo
{
ZORVO_ENUM(eBACKGROUND, HOME, RESULT, MATCH, NONE)

class CanvasBGMgr : public Component
{
    ZORVO_CLASS(CanvasBGMgr, Component)

public:
    std::vector<Handle<SceneObject>> m_arrBackground; // indexed by eBACKGROUND HOME..MATCH
    eBACKGROUND m_eCurBackground = eBACKGROUND::HOME;
    float m_fDelay = 0.0f;

    void EVENT_UI_ACTIVATE_BACKGROUND(eBACKGROUND eType, float fDelay);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine Switch();
    RoutineHandle m_switch;
};

class CanvasScaleAssistance : public Component
{
    ZORVO_CLASS(CanvasScaleAssistance, Component)

public:
    // The screen the rule looks at (the host's frame unless replaced, for tests).
    static inline std::function<glm::vec2()> screenSize;
    static ui::ScreenMatchMode MatchModeFor(glm::vec2 screen);

protected:
    void Awake() override;
};
} // namespace zorvo
