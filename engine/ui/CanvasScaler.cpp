/*
 * Turns a window or screen size into a centred frame of fixed aspect, and into a canvas's
 * units-to-pixels factor. Both are plain computations that keep no state, and sizes are checked to
 * be positive before anything is divided by them.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace zorvo::ui
{
ZORVO_CLASS_INFO(CanvasScaler, )

Rect LetterboxRect(glm::vec2 windowSize, float aspect)
{
    if (windowSize.x <= 0.0f || windowSize.y <= 0.0f || aspect <= 0.0f)
        return Rect{};
    glm::vec2 size = windowSize;
    if (windowSize.x / windowSize.y > aspect)
        size.x = std::round(windowSize.y * aspect); // window wider than the frame: bars left and right
    else
        size.y = std::round(windowSize.x / aspect); // taller: bars above and below
    const glm::vec2 origin = glm::floor((windowSize - size) * 0.5f);
    return Rect::FromPosSize(origin, size);
}

float CanvasScaler::ComputeScaleFactor(glm::vec2 screenSize) const
{
    if (scaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f)
        return 1.0f;
    const float rx = screenSize.x / referenceResolution.x;
    const float ry = screenSize.y / referenceResolution.y;
    switch (screenMatchMode)
    {
    case ScreenMatchMode::Expand:
        return std::min(rx, ry);
    case ScreenMatchMode::Shrink:
        return std::max(rx, ry);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Averages the ratios as logarithms, so doubling and halving cancel out: rx = 2 and ry = 0.5
    // with m = 0.5 give exp2(0.5 - 0.5) = 1, where a plain average would give 1.25.
    return std::exp2(std::log2(rx) * (1.0f - m) + std::log2(ry) * m);
}
} // namespace zorvo::ui
