// The portrait window fits a smaller desktop by scaling down and keeping its shape.

#include "engine/render/Window.h"

#include <gtest/gtest.h>

namespace
{
using zorvo::render::FitWindowSize;

TEST(FitWindowSize, KeepsTheWantedSizeWhenItFitsAndScalesDownKeepingTheShapeWhenNot)
{
    struct Case
    {
        glm::ivec2 wanted, usable, expected;
    };
    const Case cases[] = {
        {{540, 960}, {1920, 1040}, {540, 960}}, // fits
        {{540, 960}, {1366, 728}, {409, 728}},  // too tall: height decides
        {{540, 960}, {400, 2000}, {400, 711}},  // too wide: width decides
        {{540, 960}, {0, 0}, {540, 960}},       // no desktop known: as wanted
        {{0, -5}, {800, 600}, {1, 1}},          // never below one pixel
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitWindowSize(c.wanted, c.usable), c.expected)
            << c.wanted.x << "x" << c.wanted.y << " on " << c.usable.x << "x" << c.usable.y;
}
} // namespace
