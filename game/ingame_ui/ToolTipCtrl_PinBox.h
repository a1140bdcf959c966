#pragma once
// The tip over the first pin box on the lane: shown (by IngameTooltipMgr showing its object) it
// waits kStartDelay, looks for an active box for up to kFindSeconds, then follows the box on the HUD
// canvas once per physics step (the box's world position through the lane camera to a screen point,
// then into the canvas) for the length of its animator's current clip, or until the roll starts.
// Then it hides. Without a box, a clip or a camera it stays hidden. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/match/ZorvoLaneMaster.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace zorvo
{
class SceneObject;
namespace render
{
class Camera;
}
namespace ui
{
class UIAnimation;
}

class ToolTipCtrl_PinBox : public Component
{
    ZORVO_CLASS(ToolTipCtrl_PinBox, Component)

public:
    static constexpr float kStartDelay = 0.5f;  // s
    static constexpr float kFindSeconds = 2.0f; // s

    Handle<render::Camera> m_camMain; // unset: the main camera when the tip starts following
    Handle<SceneObject> m_objRoot;    // the visible tip, centred in a parent that fills the HUD canvas
    Handle<ui::UIAnimation> m_animPinBoxToolTip;
    bool m_bCollided = false; // the roll has started

    // The local point of the tip's parent for a world point, through the camera; nothing when it is
    // behind the camera or a part is missing.
    std::optional<glm::vec2> CanvasPointOf(const glm::vec3& world) const;

    void EVENT_GM_STATE_ENTER(ZorvoLaneMaster::State inState);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowRoot(bool on);
    Routine ShowRoutine();
};
} // namespace zorvo
