/*
 * Two listeners that turn game events into camera state: one switches the post effect, the other
 * shows or hides a canvas. Each registers in Awake and unregisters in OnDestroy, so the event
 * system does not keep a destroyed component.
 */
#include "game/lane/view/CameraOptionCtrl.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/core/GraphicQualityMgr.h"
#include "game/core/WyEventListener.h"

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(CameraOptionCtrl,
    ZORVO_HANDLER(EVENT_GRAPHIC_OPTION_CHANGED))
ZORVO_CLASS_INFO(MainCamPreventInputMgr,
    ZORVO_HANDLER(EVENT_UI_PREVENT_INPUT_INGAME))
// clang-format on

void CameraOptionCtrl::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    // The camera must be found before the stored quality is applied below, or that first call
    // would change nothing.
    if (m_scripPostProcess.IsEmpty())
        m_scripPostProcess = GetSceneObject().GetComponent<render::Camera>();
    ApplyGraphicOption(GraphicQualityMgr::GetGraphicQuality());
}

void CameraOptionCtrl::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void CameraOptionCtrl::ApplyGraphicOption(int iGraphicQuality)
{
    // Quality 2 turns the effect off; any other value turns it on.
    if (render::Camera* camera = m_scripPostProcess.Get())
        camera->postEffect.enabled = iGraphicQuality != kLowestQuality;
}

void MainCamPreventInputMgr::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    if (SceneObject* canvas = m_objInputPreventCanvas.Get())
        canvas->SetActive(false);
}

void MainCamPreventInputMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void MainCamPreventInputMgr::EVENT_UI_PREVENT_INPUT_INGAME(bool bPrevent)
{
    if (SceneObject* canvas = m_objInputPreventCanvas.Get())
        canvas->SetActive(bPrevent);
}
} // namespace zorvo
