#pragma once
// The flight of one replay camera: while enabled it carries its object from `from` to `to` over
// `duration` seconds (smoothly, eased at both ends), always looking at `lookAt`, then holds the last
// pose. Rewind() puts it back at the start. The lane camera makes the replay cameras with one each
// and switches it with its camera. World metres, seconds. Main thread only.

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace zorvo
{
class ReplayCameraFlight : public Component
{
    ZORVO_CLASS(ReplayCameraFlight, Component)

public:
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec3 lookAt{0.0f, 0.0f, 18.288f};
    float duration = 4.0f;

    void Rewind();
    float Elapsed() const { return m_elapsed; }

protected:
    void LateUpdate() override;

private:
    void Place();
    float m_elapsed = 0.0f; // s since the last rewind, while enabled
};
} // namespace zorvo
