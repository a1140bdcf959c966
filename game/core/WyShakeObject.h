#pragma once
// Sways its object in x and y together around where it was created: each frame both move by
// sin(game time x speed) x amount from the recorded local position (z untouched). Switching the
// shake off, or disabling the component, puts the object back exactly where it was recorded.
// The ball and the aim arrow use it.

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace zorvo
{
class WyShakeObject : public Component
{
    ZORVO_CLASS(WyShakeObject, Component)
public:
    float amount = 1.0f;
    float speed = 1.0f;
    bool shakeEnable = true;
    glm::vec3 startingPos{0.0f}; // local position when created

    void SetParam(float inAmount, float inSpeed);
    void EnableShake(bool inEnable);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
};
} // namespace zorvo
