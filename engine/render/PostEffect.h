#pragma once
// A camera's screen-space colour grade, applied to what the camera drew over its viewport before
// the screen layers and the overlay above it: contrast about mid grey, saturation, a warm tint and a
// vignette that darkens the corners. Off by default; the game turns it on above the lowest graphics
// quality. Plain data, read every frame.

#include "engine/render/RenderTypes.h"

#include <glm/vec2.hpp>

namespace zorvo::render
{
struct PostEffect
{
    bool enabled = false;
    float contrast = 1.12f;                       // 1: unchanged
    float saturation = 1.18f;                     // 1: unchanged, 0: grey
    Color tint = Color(1.04f, 1.0f, 0.95f, 1.0f); // multiplies the graded colour
    float vignette = 0.32f;                       // darkening at the corners, 0..1
};

// The grade of one colour (linear 0..1 components) at a point of the viewport (0..1 each way): what
// the renderer's shader computes, for tests and software paths.
Color GradeColor(const PostEffect& effect, Color colour, glm::vec2 viewportPoint);
} // namespace zorvo::render
