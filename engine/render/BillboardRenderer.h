#pragma once
// One camera-facing quad at its object's position (markers, glows, target circles that always
// face the player). Main thread only.

#include "engine/render/Material.h"
#include "engine/render/Renderable.h"

#include <glm/vec2.hpp>

#include <memory>

namespace zorvo::render
{
class BillboardRenderer : public Renderable
{
    ZORVO_CLASS(BillboardRenderer, Renderable)

public:
    glm::vec2 size = glm::vec2(0.2f); // metres, times the object's x and y scale
    float rotation = 0.0f;            // radians about the view axis
    Color color = Color(1.0f);
    std::shared_ptr<const Material> material; // null: unlit white, alpha blended

    void Collect(RenderFrame& frame) const override;
};
} // namespace zorvo::render
