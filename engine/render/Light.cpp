/*
 * Keeps enabled lights in a shared registry, from which the frame picks the first active one.
 */
#include "engine/render/Light.h"

#include "engine/core/SceneObject.h"
#include "engine/render/RenderRegistry.h"

namespace zorvo::render
{
ZORVO_CLASS_INFO(Light, )

Light::~Light()
{
    // The registry hands out raw pointers, so a destroyed light must not stay listed.
    RenderRegistry<Light>::Remove(this);
}

void Light::OnEnable()
{
    RenderRegistry<Light>::Add(this);
}

void Light::OnDisable()
{
    RenderRegistry<Light>::Remove(this);
}

DirectionalLight Light::GetLight() const
{
    return DirectionalLight{GetTransform().Forward(), color, intensity, ambient};
}

Light* Light::GetActive()
{
    for (Light* light : RenderRegistry<Light>::All())
        if (light->IsActiveAndEnabled())
            return light;
    return nullptr;
}
} // namespace zorvo::render
