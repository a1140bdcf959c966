/*
 * Builds a path through points that can be sampled by distance. The constructor measures the path
 * once into a table of cumulative lengths at even steps of the raw parameter. Evaluate searches
 * that table to turn a fraction of the length into a raw parameter, and EvaluateRaw turns this
 * into a position. The table depends on both the points and the type, so changing either means
 * rebuilding it.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace zorvo::tween
{
namespace
{
// More samples give a steadier speed for a larger table. BuildTable and Evaluate must share this
// value, as it converts table indices to raw parameters.
constexpr int kSamplesPerSegment = 16;

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the slopes there, (p2 - p0) / 2 at p1.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                     float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}
} // namespace

TweenPath::TweenPath(std::vector<glm::vec3> points, PathType type) : m_points(std::move(points)), m_type(type)
{
    // An empty list becomes the origin, since the evaluation below reads the first point.
    if (m_points.empty())
        m_points.emplace_back(0.0f);
    BuildTable();
}

glm::vec3 TweenPath::EvaluateRaw(float u) const
{
    const int segments = static_cast<int>(m_points.size()) - 1;
    if (segments <= 0)
        return m_points.front();
    // The end of the path belongs to the last segment: with three points, u = 2 gives i = 1 and f
    // = 1.
    const int i = std::clamp(static_cast<int>(u), 0, segments - 1);
    const float f = u - static_cast<float>(i);
    const glm::vec3& p1 = m_points[i];
    const glm::vec3& p2 = m_points[i + 1];
    if (m_type == PathType::Linear)
        return p1 + (p2 - p1) * f;
    // The ends get mirrored control points, so the curve starts and ends heading along its chords.
    const glm::vec3 p0 = i > 0 ? m_points[i - 1] : p1 + (p1 - p2);
    const glm::vec3 p3 = i + 2 <= segments ? m_points[i + 2] : p2 + (p2 - p1);
    return CatmullRom(p0, p1, p2, p3, f);
}

void TweenPath::BuildTable()
{
    const int segments = static_cast<int>(m_points.size()) - 1;
    m_table.assign(1, 0.0f);
    m_length = 0.0f;
    if (segments <= 0)
        return;
    const int samples = segments * kSamplesPerSegment;
    glm::vec3 previous = EvaluateRaw(0.0f);
    for (int s = 1; s <= samples; ++s)
    {
        const glm::vec3 p = EvaluateRaw(static_cast<float>(s) / kSamplesPerSegment);
        m_length += glm::distance(previous, p);
        m_table.push_back(m_length);
        previous = p;
    }
}

glm::vec3 TweenPath::Evaluate(float t) const
{
    t = std::clamp(t, 0.0f, 1.0f);
    // A single point, or points that all coincide, leave no length to search.
    if (m_table.size() < 2 || m_length <= 0.0f)
        return t < 1.0f ? m_points.front() : m_points.back();
    if (t >= 1.0f)
        return m_points.back();
    const float wanted = t * m_length;
    // Finds the first sample beyond the wanted length. The table starts at 0, so hi is at least 1
    // and lo is valid; the min covers rounding at the far end. With lengths 0, 1, 3 and 2 wanted,
    // lo is 1 and f is 0.5, giving raw parameter 1.5 / 16.
    const auto it = std::upper_bound(m_table.begin(), m_table.end(), wanted);
    const size_t hi = std::min(static_cast<size_t>(it - m_table.begin()), m_table.size() - 1);
    const size_t lo = hi - 1;
    const float span = m_table[hi] - m_table[lo];
    const float f = span > 0.0f ? (wanted - m_table[lo]) / span : 0.0f;
    return EvaluateRaw((static_cast<float>(lo) + f) / kSamplesPerSegment);
}
} // namespace zorvo::tween
