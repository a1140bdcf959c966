#pragma once
// Fits its camera's viewport to 9:16 when created (camerafit::ResolutionViewport of the frame the
// cameras draw in). The host's frame is already 9:16, so in the game the viewport stays whole;
// the fit matters for a camera drawn into another shape. Main thread only.

#include "engine/core/Component.h"

namespace zorvo
{
class CameraResolution : public Component
{
    ZORVO_CLASS(CameraResolution, Component)

protected:
    void Awake() override;
};
} // namespace zorvo
