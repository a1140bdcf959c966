/*
 * Steps particle systems by real frame time while game time is all but stopped.
 */
#include "game/core/WyUnscaledParticle.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

#include <vector>

namespace zorvo
{
ZORVO_CLASS_INFO(WyUnscaledParticle)

void WyUnscaledParticle::Awake()
{
    particleSystemCache = GetSceneObject().GetComponent<render::ParticleSystem>();
}

void WyUnscaledParticle::Update()
{
    // The object's own system acts as the gate: without one, those on its descendants are not
    // advanced either.
    render::ParticleSystem* ps = particleSystemCache.Get();
    if (!ps || Time::GetTimeScale() >= 0.01f)
        return;
    std::vector<render::ParticleSystem*> systems;
    GetSceneObject().GetComponentsInChildren<render::ParticleSystem>(systems);
    for (render::ParticleSystem* s : systems)
        s->Simulate(Time::UnscaledDeltaTime());
}
} // namespace zorvo
