#pragma once
// Shakes its object's rotation (2.5 degrees about each axis, dying out over 20 s) each time it is
// enabled.

#include "engine/core/Component.h"

namespace zorvo
{
class WyTweenShake : public Component
{
    ZORVO_CLASS(WyTweenShake, Component)

protected:
    void OnEnable() override;
};
} // namespace zorvo
