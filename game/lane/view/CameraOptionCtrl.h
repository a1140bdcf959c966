#pragma once
// The camera's graphics-quality switch: its post effect (the camera's colour grade) is on exactly
// when the graphics quality is not the lowest (2). Applies the stored quality when created and
// every EVENT_GRAPHIC_OPTION_CHANGED after. On the main camera. Main thread only.
//
// MainCamPreventInputMgr: a canvas over the main camera that blocks the game's input while
// EVENT_UI_PREVENT_INPUT_INGAME(true) holds; hidden when created.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zorvo
{
class SceneObject;
namespace render
{
class Camera;
}

class CameraOptionCtrl : public Component
{
    ZORVO_CLASS(CameraOptionCtrl, Component)

public:
    static constexpr int kLowestQuality = 2;

    Handle<render::Camera> m_scripPostProcess; // the camera whose post effect is switched

    void ApplyGraphicOption(int iGraphicQuality);
    // looked up by name: keep as written
    void EVENT_GRAPHIC_OPTION_CHANGED(int iGraphicQuality) { ApplyGraphicOption(iGraphicQuality); }

protected:
    void Awake() override;
    void OnDestroy() override;
};

class MainCamPreventInputMgr : public Component
{
    ZORVO_CLASS(MainCamPreventInputMgr, Component)

public:
    Handle<SceneObject> m_objInputPreventCanvas;

    // looked up by name: keep as written
    void EVENT_UI_PREVENT_INPUT_INGAME(bool bPrevent);

protected:
    void Awake() override;
    void OnDestroy() override;
};
} // namespace zorvo
