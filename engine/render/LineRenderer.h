#pragma once
// A polyline drawn as a camera-facing ribbon (guide lines, aim lines). Points are in world space,
// or in the object's local space when useWorldSpace is false. Width and colour blend from the
// first point to the last. Main thread only.

#include "engine/render/Material.h"
#include "engine/render/Renderable.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace zorvo::render
{
class LineRenderer : public Renderable
{
    ZORVO_CLASS(LineRenderer, Renderable)

public:
    std::vector<glm::vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;        // joins the last point back to the first
    float startWidth = 0.02f; // metres
    float endWidth = 0.02f;
    Color startColor = Color(1.0f);
    Color endColor = Color(1.0f);
    std::shared_ptr<const Material> material; // null: unlit white, alpha blended

    void Collect(RenderFrame& frame) const override;
};
} // namespace zorvo::render
