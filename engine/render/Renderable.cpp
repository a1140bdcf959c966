/*
 * Ties registry membership to a component's enabled state.
 */
#include "engine/render/Renderable.h"

#include "engine/core/SceneObject.h"
#include "engine/render/RenderRegistry.h"

namespace zorvo::render
{
ZORVO_CLASS_INFO(Renderable, )

Renderable::~Renderable()
{
    // Covers destruction without a preceding OnDisable(); removing an unlisted pointer does
    // nothing.
    RenderRegistry<Renderable>::Remove(this);
}

void Renderable::OnEnable()
{
    RenderRegistry<Renderable>::Add(this);
}

void Renderable::OnDisable()
{
    RenderRegistry<Renderable>::Remove(this);
}

uint32_t Renderable::Layer() const
{
    return uint32_t(GetSceneObject().GetLayer());
}
} // namespace zorvo::render
