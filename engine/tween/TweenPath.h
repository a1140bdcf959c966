#pragma once
// A path through points for path tweens: straight segments or a Catmull-Rom curve through every
// point. Evaluated by distance, so an object moves along it at an even speed whatever the spacing
// of its points. Value type; any thread.

#include <glm/vec3.hpp>

#include <vector>

namespace zorvo::tween
{
enum class PathType
{
    Linear,
    CatmullRom,
};

class TweenPath
{
public:
    TweenPath() = default;
    // At least one point; a single point is a path that stays there.
    TweenPath(std::vector<glm::vec3> points, PathType type);

    // The point at a fraction of the path's length (t clamped to 0..1).
    glm::vec3 Evaluate(float t) const;
    float GetLength() const { return m_length; }
    const std::vector<glm::vec3>& GetPoints() const { return m_points; }

private:
    glm::vec3 EvaluateRaw(float u) const; // by segment parameter, u in 0..segments
    void BuildTable();

    std::vector<glm::vec3> m_points;
    PathType m_type = PathType::Linear;
    std::vector<float> m_table; // cumulative length at each sample of the raw parameter
    float m_length = 0.0f;
};
} // namespace zorvo::tween
