#pragma once
// Billboard: every frame its object turns to lie parallel to the main camera's picture (it looks
// along the camera's forward axis with the camera's up), following the main camera when it changes.
// BillboardSimple: every late frame its object looks at a transform (the main camera's object
// unless SetLookTarget gave another). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zorvo
{
class SceneObject;
namespace render
{
class Camera;
}

class Billboard : public Component
{
    ZORVO_CLASS(Billboard, Component)

public:
    Handle<render::Camera> m_Camera;

protected:
    void Update() override;
};

class BillboardSimple : public Component
{
    ZORVO_CLASS(BillboardSimple, Component)

public:
    Handle<SceneObject> m_transLookTarget;
    Handle<SceneObject> m_transform;

    // Called by the lobby's ball showcase.
    void SetLookTarget(SceneObject* target) { m_transLookTarget = target; }

protected:
    void Awake() override;
    void LateUpdate() override;
};
} // namespace zorvo
