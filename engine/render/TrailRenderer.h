#pragma once
// A ribbon left behind by its moving object (ball trails). After each frame's logic (LateUpdate)
// it records the object's world position when it has moved at least minVertexDistance since the
// last point; points older than `time` seconds of game time fade out and are dropped. Width and
// colour run from the newest point (start) to the oldest (end). Main thread only.

#include "engine/render/Material.h"
#include "engine/render/Renderable.h"

#include <glm/vec3.hpp>

#include <deque>
#include <memory>

namespace zorvo::render
{
class TrailRenderer : public Renderable
{
    ZORVO_CLASS(TrailRenderer, Renderable)

public:
    float time = 0.5f;               // seconds a point lives
    float minVertexDistance = 0.05f; // metres between recorded points
    float startWidth = 0.1f;         // metres, at the object
    float endWidth = 0.0f;           // metres, at the tail
    Color startColor = Color(1.0f);
    Color endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    bool emitting = true;                     // false: no new points; the old ones still fade
    std::shared_ptr<const Material> material; // null: unlit white, additive

    // Forgets every point (after a teleport, so no ribbon joins the old and new places).
    void Clear() { m_points.clear(); }
    size_t PointCount() const { return m_points.size(); }

    void Collect(RenderFrame& frame) const override;

protected:
    void LateUpdate() override;

private:
    struct Point
    {
        glm::vec3 position;
        double born; // game time, seconds
    };
    std::deque<Point> m_points; // oldest first
    double m_now = 0.0;
};
} // namespace zorvo::render
