/*
 * Computes centred 9:16 viewports by two formulas that agree when the starting viewport is the
 * full one.
 */
#include "game/lane/view/CameraFit.h"

#include <cmath>

namespace zorvo::camerafit
{
render::RectF ResolutionViewport(glm::vec2 screen)
{
    // Written as a negated test so that a NaN size also gets the full viewport.
    if (!(screen.x > 0.0f) || !(screen.y > 0.0f))
        return render::RectF{0.0f, 0.0f, 1.0f, 1.0f};
    const float r = (screen.x / screen.y) / kPortrait;
    if (r < 1.0f)
        return render::RectF{0.0f, (1.0f - r) / 2.0f, 1.0f, r};
    return render::RectF{(1.0f - 1.0f / r) / 2.0f, 0.0f, 1.0f / r, 1.0f};
}

render::RectF SetupViewport(glm::vec2 screen, render::RectF viewport)
{
    if (!(screen.x > 0.0f) || !(screen.y > 0.0f))
        return viewport;
    const float w = screen.x / 9.0f;
    const float h = screen.y * 0.0625f;
    float dx = 0.0f, dy = 0.0f;
    // For 1080 x 2400, w = 120 and h = 150, so dy = -0.1: y 0.1, height 0.8.
    if (w < h)
        dy = (w / (h / 100.0f) - 100.0f) / 200.0f;
    else
        dx = (h / (w / 100.0f) - 100.0f) / 200.0f;
    return render::RectF{viewport.x + std::abs(dx), viewport.y + std::abs(dy), viewport.w + 2.0f * dx,
                         viewport.h + 2.0f * dy};
}
} // namespace zorvo::camerafit
