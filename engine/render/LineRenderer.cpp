/*
 * Turns a list of positions into one strip per collection, with width and colour blended along it,
 * and appends it to the frame.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/RenderFrame.h"

namespace zorvo::render
{
ZORVO_CLASS_INFO(LineRenderer, )

namespace
{
const std::shared_ptr<const Material>& DefaultLineMaterial()
{
    static const auto material =
        std::make_shared<const Material>(Material{.blend = BlendMode::Alpha, .lit = false});
    return material;
}
} // namespace

void LineRenderer::Collect(RenderFrame& frame) const
{
    if (positions.size() < 2)
        return;
    LineStrip strip;
    strip.material = material ? material : DefaultLineMaterial();
    strip.layer = Layer();
    // A loop repeats the first point at the end: 4 positions give 5 points, and i = 4 wraps to
    // position 0.
    const size_t count = positions.size() + (loop ? 1 : 0);
    strip.points.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        const glm::vec3& p = positions[i % positions.size()];
        // Blends by point index, not by distance; count is at least 2 here, so the divisor is
        // never zero.
        const float t = float(i) / float(count - 1);
        strip.points.push_back(LinePoint{useWorldSpace ? p : GetTransform().TransformPoint(p),
                                         startWidth + (endWidth - startWidth) * t,
                                         startColor + (endColor - startColor) * t});
    }
    frame.lines.push_back(std::move(strip));
}
} // namespace zorvo::render
