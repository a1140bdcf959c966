#pragma once
// A scrolling belt (the pin deck's sweep, a conveyor in the house): every frame, after the frame's
// updates, the texture offset moves on by uvAnimationRate per second and, while the belt's renderer
// is enabled, becomes its material's texture offset. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/vec2.hpp>

namespace zorvo
{
namespace render
{
class MeshRenderer;
}

class ZorvoFloorMoving : public Component
{
    ZORVO_CLASS(ZorvoFloorMoving, Component)

public:
    static constexpr float constBaseUVSpeed = 1.0f; // not read

    Handle<render::MeshRenderer> rendererBelt;
    glm::vec2 uvOffset{0.0f};        // accumulated texture offset
    glm::vec2 uvAnimationRate{0.0f}; // offset per second; zero unless set

    // Rate (0, -|inSpeed| / 0.2 x 0.5) per second; the belt faces yaw 90 degrees for a positive
    // speed, else 270.
    void Setup(float inSpeed);

protected:
    void LateUpdate() override;
};
} // namespace zorvo
