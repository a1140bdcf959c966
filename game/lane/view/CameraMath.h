#pragma once
// The small blends the lane camera and its behaviours share: one step of a linear approach
// (Lerp with t clamped to 0..1), the quaternion blend that takes the short way round, and the look
// rotation of a forward axis with an up hint. Degrees where angles appear; main thread only.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <algorithm>

namespace zorvo::cameramath
{
inline float Lerp(float a, float b, float t)
{
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

inline glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t)
{
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Component-wise blend, the short way round, normalised.
glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);

// The rotation whose forward (+z) axis is forward and whose up axis is up made perpendicular to it.
// A zero forward gives no rotation; an up parallel to forward falls back to another up.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));

// Vertical field of view (degrees) under which something size metres tall fills the picture height
// at distance metres (> 0).
float FieldOfViewForSize(float size, float distance);
} // namespace zorvo::cameramath
