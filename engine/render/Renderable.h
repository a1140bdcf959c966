#pragma once
// Base of every component that puts something in the frame (mesh, line, trail, particle and
// billboard renderers). While enabled and active it is listed in RenderRegistry<Renderable>, and
// SceneRenderer asks it to Collect() its part of each frame after the frame's logic has run.
// The layer drawn on is the object's layer. Main thread only.

#include "engine/core/Component.h"

namespace zorvo::render
{
struct RenderFrame;

class Renderable : public Component
{
    ZORVO_CLASS(Renderable, Component)

public:
    ~Renderable() override;
    // Appends this component's meshes, lines or billboards to frame (world space, game axes).
    virtual void Collect(RenderFrame& frame) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    uint32_t Layer() const;
};
} // namespace zorvo::render
