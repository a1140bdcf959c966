#pragma once
// Fits m_camera's viewport to 9:16 when created, by CameraSetup's formula (camerafit::SetupViewport
// of the frame the cameras draw in). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zorvo
{
namespace render
{
class Camera;
}

class CameraSetup : public Component
{
    ZORVO_CLASS(CameraSetup, Component)

public:
    Handle<render::Camera> m_camera; // empty: the camera on this object

protected:
    void Awake() override;
};
} // namespace zorvo
