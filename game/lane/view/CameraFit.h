#pragma once
// Fitting a camera's picture to the game's 9:16 portrait shape, two ways the game's scenes use:
// CameraResolution (the letterbox or pillarbox by ratio) and CameraSetup (the same fit by another
// formula). Both are pure functions of the screen's size in pixels and give the viewport as
// fractions of that screen (origin bottom left): a 9:16 screen keeps the whole of it, a taller one
// gets bars above and below, a wider one bars at the sides, always centred; the host's frame
// (GameHost::FitFrame) is the same rectangle in whole pixels.

#include "engine/render/RenderTypes.h"

#include <glm/vec2.hpp>

namespace zorvo::camerafit
{
inline constexpr float kPortrait = 9.0f / 16.0f; // width / height, 0.5625

// CameraResolution's fit: r = (width / height) / 0.5625; r < 1: height r at y (1 - r) / 2; else
// width 1 / r at x (1 - 1 / r) / 2.
render::RectF ResolutionViewport(glm::vec2 screen);
// CameraSetup's fit of a viewport (normally the full one): with w = width / 9 and h = height / 16,
// w < h moves y and height by dy = (w / (h / 100) - 100) / 200, else x and width by
// dx = (h / (w / 100) - 100) / 200.
render::RectF SetupViewport(glm::vec2 screen, render::RectF viewport = render::RectF{0.0f, 0.0f, 1.0f, 1.0f});
} // namespace zorvo::camerafit
