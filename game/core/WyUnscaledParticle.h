#pragma once
// Keeps the particle system on its object (and those below it) playing while the game is paused:
// when the time scale is below 0.01 it advances them by the frame's real time.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zorvo
{
namespace render
{
class ParticleSystem;
}

class WyUnscaledParticle : public Component
{
    ZORVO_CLASS(WyUnscaledParticle, Component)
public:
    Handle<render::ParticleSystem> particleSystemCache;

protected:
    void Awake() override;
    void Update() override;
};
} // namespace zorvo
