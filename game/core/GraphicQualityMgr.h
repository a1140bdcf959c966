#pragma once
// The graphics quality setting and what it switches in an alley scene.
//
// The setting: the preference "GraphicQuality", 0 high, 1 middle, 2 low (the default). Read it with
// GetGraphicQuality(); the options popup writes it and raises EVENT_GRAPHIC_OPTION_CHANGED(int) on
// the bus with the new value (and with the stored one each time the options show), which is how a
// component follows a change while it lives. Effects that cost the low setting (the ball's exact-shot
// effect, the pins' hit particles, the camera's post effect) run only when IsAboveLow().
//
// The component (one per alley scene, its arrays scene data set before it wakes): when created it
// reads the setting; at 2 it switches off both object sets, at 1 only m_arrObject_OffWhenMiddle, and
// in both cases it (re)starts the reflection routine: after 0.5 s of game time every planar reflection
// component is disabled, so the reflection keeps the picture it drew in that half second. At 0
// nothing changes and the reflections stay live. When the app comes back from the background it reads
// the setting again; above 0 it enables the reflections and restarts the routine. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace zorvo
{
class GraphicQualityMgr : public Component
{
    ZORVO_CLASS(GraphicQualityMgr, Component)

public:
    static constexpr int kHigh = 0;
    static constexpr int kMiddle = 1;
    static constexpr int kLow = 2;
    static constexpr int kDefault = kLow;
    static constexpr float kReflectionFreeze = 0.5f; // seconds of game time
    // looked up by name: keep as written
    static constexpr const char* kChangedEvent = "EVENT_GRAPHIC_OPTION_CHANGED";

    // The stored setting (0..2; a stored value out of range reads as the default).
    static int GetGraphicQuality();
    static bool IsAboveLow() { return GetGraphicQuality() != kLow; }

    int iCurGraphicQualitySetting = kDefault;
    std::vector<Handle<SceneObject>> m_arrObject_OffWhenMiddle;
    std::vector<Handle<SceneObject>> m_arrObject_OffWhenLow;
    std::vector<Handle<Component>> m_arrScriptPlanarReflection;

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    void RestartFreeze();
    Routine FreezeReflections();
    RoutineHandle m_freeze;
};
} // namespace zorvo
