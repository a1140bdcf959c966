// The camera is the only conversion from the game's left-handed world to GL: a point must land on
// the side of the screen a player expects.

#include "engine/render/CameraView.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace
{
using namespace zorvo::render;

struct ScreenCase
{
    const char* name;
    glm::vec3 world;
    int expectRight; // -1 left of centre, 0 centre, +1 right
    int expectUp;    // -1 below, 0 centre, +1 above
};

TEST(CameraView, PutsWorldAxesWhereThePlayerSeesThem)
{
    CameraView camera; // at the origin looking down +z
    const glm::vec2 size(800.0f, 600.0f);
    const ScreenCase cases[] = {
        {"ahead", {0, 0, 5}, 0, 0},   {"right (+x)", {1, 0, 5}, 1, 0},  {"left (-x)", {-1, 0, 5}, -1, 0},
        {"up (+y)", {0, 1, 5}, 0, 1}, {"down (-y)", {0, -1, 5}, 0, -1},
    };
    for (const ScreenCase& c : cases)
    {
        const glm::vec3 p = camera.WorldToScreen(c.world, size);
        EXPECT_NEAR(p.z, 5.0f, 1e-4f) << c.name << ": in front, 5 m away";
        const auto side = [](float v, float mid) { return v > mid + 1.0f ? 1 : (v < mid - 1.0f ? -1 : 0); };
        EXPECT_EQ(side(p.x, 400.0f), c.expectRight) << c.name;
        EXPECT_EQ(-side(p.y, 300.0f), c.expectUp) << c.name << " (screen y grows downwards)";
    }
    EXPECT_LT(camera.WorldToScreen({0, 0, -5}, size).z, 0.0f) << "behind the camera";
}

TEST(CameraView, LookRotationLooksAlongTheDirection)
{
    const glm::vec3 forward = glm::normalize(glm::vec3(0.3f, -0.2f, 1.0f));
    const glm::quat q = CameraView::LookRotation(forward);
    EXPECT_NEAR(glm::dot(q * glm::vec3(0, 0, 1), forward), 1.0f, 1e-5f);
    EXPECT_NEAR((q * glm::vec3(1, 0, 0)).y, 0.0f, 1e-5f) << "no roll: right stays level";
    EXPECT_GT((q * glm::vec3(0, 1, 0)).y, 0.0f);
}

TEST(CameraView, ViewportIsAFractionOfTheDrawableFromTheTopLeft)
{
    CameraView camera;
    camera.viewport = RectF{0.5f, 0.0f, 0.5f, 0.5f};
    EXPECT_EQ(camera.PixelViewport({1000.0f, 800.0f}), (RectF{500.0f, 0.0f, 500.0f, 400.0f}));
    // The centre of view lands in the centre of that quarter.
    const glm::vec3 p = camera.WorldToScreen({0, 0, 3}, {1000.0f, 800.0f});
    EXPECT_NEAR(p.x, 750.0f, 0.01f);
    EXPECT_NEAR(p.y, 200.0f, 0.01f);
}
} // namespace
