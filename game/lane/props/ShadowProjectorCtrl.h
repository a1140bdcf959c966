#pragma once
// The projector of the ball's shadow: keeps its offset from the ball it follows. Its world
// position when made is remembered as that offset; every frame, after the frame's updates, its local
// position becomes the target's local position plus the offset. ResetPositionAndTarget moves it
// back to the remembered position first (a kept projector handed the next ball). Main thread only.
//
// Make builds the lane's own: a soft dark disc lying flat, placed at offset before it remembers its
// position, then put under parent keeping its world placement (the lane makes it under the ball's
// spawn point, where the balls it follows sit).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/vec3.hpp>

namespace zorvo
{
class SceneObject;

class ShadowProjectorCtrl : public Component
{
    ZORVO_CLASS(ShadowProjectorCtrl, Component)

public:
    Handle<SceneObject> m_transFollowTarget; // the object followed; empty: stays put
    glm::vec3 m_vlocalPosFromTarget{0.0f};   // its world position when made

    static constexpr float kRadius = 0.13f; // m, the disc's

    static ShadowProjectorCtrl* Make(SceneObject* parent, const glm::vec3& offset);
    void SetTarget(SceneObject* target);
    void ResetPositionAndTarget(SceneObject* target);

protected:
    void Awake() override;
    void LateUpdate() override;
};
} // namespace zorvo
