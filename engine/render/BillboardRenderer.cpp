/*
 * Records one quad as a batch of its own on each Collect call, storing only position, size,
 * rotation and colour for the frame.
 */
#include "engine/render/BillboardRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/RenderFrame.h"

namespace zorvo::render
{
ZORVO_CLASS_INFO(BillboardRenderer, )

namespace
{
const std::shared_ptr<const Material>& DefaultBillboardMaterial()
{
    // Built on first use and shared by each billboard without a material.
    static const auto material =
        std::make_shared<const Material>(Material{.blend = BlendMode::Alpha, .lit = false});
    return material;
}
} // namespace

void BillboardRenderer::Collect(RenderFrame& frame) const
{
    // Size (0.2, 0.2) under scale (2, 3, 1) gives 0.4 by 0.6.
    const glm::vec3 scale = GetTransform().GetLossyScale();
    BillboardBatch batch;
    batch.material = material ? material : DefaultBillboardMaterial();
    batch.layer = Layer();
    batch.items.push_back(
        Billboard{GetTransform().GetPosition(), size * glm::vec2(scale.x, scale.y), rotation, color});
    frame.billboards.push_back(std::move(batch));
}
} // namespace zorvo::render
