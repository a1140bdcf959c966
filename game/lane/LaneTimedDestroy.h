#pragma once
// Destroys its object a given number of seconds (scaled game time) after it is added: the lifetime
// of one-off effects (exact shot, hit sparks) that nothing else would clean up.

#include "engine/core/Component.h"

namespace zorvo
{
class LaneTimedDestroy : public Component
{
    ZORVO_CLASS(LaneTimedDestroy, Component)

public:
    explicit LaneTimedDestroy(float seconds) : m_seconds(seconds) {}
    float Seconds() const { return m_seconds; }

protected:
    void Start() override;

private:
    Routine RoutineDestroy();
    float m_seconds; // s
};
} // namespace zorvo
