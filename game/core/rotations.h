#pragma once
// Turns its object steadily: every 0.0167 s of game time it adds (xRotation, yRotation, zRotation)
// degrees to the local Euler angles. Turning starts when the component starts; clickOn restarts it,
// clickOff and disabling the component stop it. Placed in scenes (decorations, spinning icons).

#include "engine/core/Component.h"

namespace zorvo
{
class rotations : public Component
{
    ZORVO_CLASS(rotations, Component)

public:
    static constexpr float kInterval = 0.0167f; // seconds of game time between turns

    float xRotation = 0.0f; // degrees per turn, scene data
    float yRotation = 0.0f;
    float zRotation = 0.0f;

    void clickOn();
    void clickOff();
    bool IsTurning() const;

protected:
    void Start() override;
    void OnDisable() override;

private:
    Routine Turn();
    RoutineHandle m_turning;
};
} // namespace zorvo
