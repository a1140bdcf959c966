/*
 * Records where an object has been and turns that into a fading line strip. LateUpdate sets m_now,
 * drops expired points and adds a new one; Collect only reads this state, so the ages it computes
 * belong to the last LateUpdate.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderFrame.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace zorvo::render
{
ZORVO_CLASS_INFO(TrailRenderer, )

namespace
{
const std::shared_ptr<const Material>& DefaultTrailMaterial()
{
    static const auto material =
        std::make_shared<const Material>(Material{.blend = BlendMode::Additive, .lit = false});
    return material;
}
} // namespace

void TrailRenderer::LateUpdate()
{
    m_now = Runtime::Current().GetClock().GetTimeD();
    // Points are appended in time order, so the expired ones are all at the front and the loop can
    // stop at the first live one.
    while (!m_points.empty() && m_now - m_points.front().born > double(time))
        m_points.pop_front();
    if (!emitting)
        return;
    const glm::vec3 here = GetTransform().GetPosition();
    // The first point is taken at once, as there is nothing to measure a distance from.
    if (m_points.empty() || glm::distance(m_points.back().position, here) >= minVertexDistance)
        m_points.push_back(Point{here, m_now});
}

void TrailRenderer::Collect(RenderFrame& frame) const
{
    // The head follows the object between recorded points, so the ribbon never lags behind it.
    const glm::vec3 head = GetTransform().GetPosition();
    // A head equal to the last point is left out, as it would add a segment of no length. Once
    // emitting is off the ribbon ends at its last recorded point.
    const bool addHead = emitting && !m_points.empty() && m_points.back().position != head;
    if (m_points.size() + (addHead ? 1 : 0) < 2)
        return;
    LineStrip strip;
    strip.material = material ? material : DefaultTrailMaterial();
    strip.layer = Layer();
    // Keeps the division below defined when time is zero or negative.
    const float life = std::max(time, 1e-6f);
    const auto add = [&](const glm::vec3& position, double born)
    {
        // With time 0.5, a point born 0.25 s ago has age 0.5, so the default width is 0.1 + (0 -
        // 0.1) * 0.5 = 0.05.
        const float age = std::clamp(float(m_now - born) / life, 0.0f, 1.0f); // 0 new, 1 about to go
        strip.points.push_back(LinePoint{position, startWidth + (endWidth - startWidth) * age,
                                         startColor + (endColor - startColor) * age});
    };
    for (const Point& p : m_points)
        add(p.position, p.born);
    if (addHead)
        add(head, m_now);
    frame.lines.push_back(std::move(strip));
}
} // namespace zorvo::render
