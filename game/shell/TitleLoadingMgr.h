#pragma once
// The simpler loading bar of the same title events: an image fill and an "N%" label. Each enable
// hides its root and starts the bar: the shown value closes min(5 x frame time, 1) of the gap to
// the target each frame; at 0.99 it shows 1 and "100%", waits a second and ends. The target starts
// at 0 and only grows (EVENT_TITLE_LOADING_PROGRESS); EVENT_TITLE_LOADING_PROGRESS_START shows the
// root with the bar at 0 and "0%". Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace zorvo
{
class TitleLoadingMgr : public Component
{
    ZORVO_CLASS(TitleLoadingMgr, Component)

public:
    Handle<SceneObject> m_objRoot;
    Handle<ui::Text> m_textProgress;
    Handle<ui::Image> m_imageProgress;
    float m_fTargetProgress = 0.0f;

    float ShownProgress() const { return m_fShown; }
    bool IsDone() const { return m_bDone; }

    void EVENT_TITLE_LOADING_PROGRESS_START();
    void EVENT_TITLE_LOADING_PROGRESS(float fProgress);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Routine Bar();
    void Show(float value);

    float m_fShown = 0.0f;
    bool m_bDone = false;
    RoutineHandle m_bar;
};
} // namespace zorvo
