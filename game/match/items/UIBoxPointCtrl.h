#pragma once
// The bonus popup of the in-game canvas: when a box is taken (EVENT_UI_INGAME_PIN_BOX_AQUIRED) it
// shows "+points" with a coin icon for a "CO" box, a gold icon for "GO" and none otherwise, and for
// 1.5 s of game time keeps the popup and its sparkle over the box's place on the screen, then hides
// them. Becoming active hides both and stops their routines; becoming inactive stops them.
//
// The popup's elements are widgets under a canvas anchored at its bottom left, so a canvas point is
// their anchored position. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>

namespace zorvo
{
class SceneObject;
class Transform;
namespace render
{
class Camera;
}
namespace ui
{
class Canvas;
class Text;
} // namespace ui

class UIBoxPointCtrl : public Component
{
    ZORVO_CLASS(UIBoxPointCtrl, Component)

public:
    static constexpr float kShowSeconds = 1.5f;

    Handle<render::Camera> m_camMain; // unset: the main camera
    Handle<ui::Canvas> m_canvas;
    Handle<SceneObject> m_objRoot;
    Handle<SceneObject> m_objParticle;
    Handle<ui::Text> m_textBonusPoint;
    Handle<ui::Text> m_textBonusPoint2;
    Handle<SceneObject> m_objGoldIcon;
    Handle<SceneObject> m_objCoinIcon;
    std::string m_strItemType;

    // The popup's widgets under canvasRoot (an object of a canvas).
    static UIBoxPointCtrl* Make(SceneObject* canvasRoot);

    // ---- bus (looked up by name: keep as written) ---------------------------------------------
    void EVENT_UI_INGAME_PIN_BOX_AQUIRED(Transform* transBox, const std::string& strItemType,
                                         uint32_t iBonusPoint);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine RoutineFollow(Handle<SceneObject> element, Transform* box);
    void HideAndStop();

    RoutineHandle m_rootRoutine;
    RoutineHandle m_particleRoutine;
};
} // namespace zorvo
