// Looks at the PNG the zorvo executable wrote for the demo scene under Xvfb (the window test's
// fixture): the picture must not be blank, and the lane, the pins, the ball and the UI panel must
// be where the scene puts them, in their colours.

#include "app/DemoScene.h"
#include "engine/render/Image.h"
#include "engine/render/LaneGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <set>

namespace
{
using namespace zorvo;
using render::Color;

// The picture is loaded once per test suite and shared by its tests. DemoRegions inherits the
// set-up, so it loads the file again for its own suite.
class DemoScreenshot : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_image = render::Image::Load(ZORVO_DEMO_PNG); }
    static void TearDownTestSuite() { s_image.reset(); }

    // Dereferences the optional unchecked, so a test must assert s_image.has_value() before it
    // calls this, Size or MeanAround.
    const render::Image& Picture() const { return *s_image; }
    glm::vec2 Size() const { return glm::vec2(float(s_image->Width()), float(s_image->Height())); }

    // Mean colour of the (2r+1)^2 pixels around p.
    Color MeanAround(glm::vec2 p, int r = 2) const
    {
        Color sum(0.0f);
        int n = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
            {
                // Near a border the clamp repeats edge pixels instead of reading outside, so n
                // stays (2r+1)^2, for example 9 with r = 1. It also hides a point that is off the
                // picture, which the caller has to rule out first.
                const int x = std::clamp(int(p.x) + dx, 0, Picture().Width() - 1);
                const int y = std::clamp(int(p.y) + dy, 0, Picture().Height() - 1);
                sum += Picture().Pixel(x, y);
                ++n;
            }
        return sum / float(n);
    }

    static std::optional<render::Image> s_image;
};

std::optional<render::Image> DemoScreenshot::s_image;

// The weights add up to 1, so white gives 1 and black 0, and the thresholds in the tests are
// fractions of that range.
float Luminance(Color c)
{
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// The largest difference in any one channel, with alpha ignored: a limit of 0.05 therefore binds
// red, green and blue separately, and a big error in one is not averaged away.
float Distance(Color a, Color b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

TEST_F(DemoScreenshot, IsAFullPictureNotABlankOne)
{
    ASSERT_TRUE(s_image.has_value()) << "no PNG at " << ZORVO_DEMO_PNG;
    EXPECT_EQ(Picture().Width(), 1280);
    EXPECT_EQ(Picture().Height(), 720);
    double sum = 0.0;
    double sumSquares = 0.0;
    std::set<uint32_t> colours;
    int samples = 0;
    // Every third pixel both ways gives 427 x 240 = 102480 samples, plenty for statistics at a
    // ninth of the reads.
    for (int y = 0; y < Picture().Height(); y += 3)
        for (int x = 0; x < Picture().Width(); x += 3)
        {
            const float l = Luminance(Picture().Pixel(x, y));
            sum += l;
            sumSquares += double(l) * l;
            // Keeps the top five bits of red, green and blue and drops alpha. Shades such as 0x80
            // and 0x87 count as one colour, so slight noise cannot push up the number of distinct
            // ones.
            colours.insert(Picture().PixelRgba8(x, y) & 0xF8F8F800u);
            ++samples;
        }
    const double mean = sum / samples;
    // The variance is the mean square minus the squared mean. For a uniform picture rounding can
    // make that slightly negative, and without the max the root would be NaN.
    const double deviation = std::sqrt(std::max(0.0, sumSquares / samples - mean * mean));
    EXPECT_GT(deviation, 0.1) << "the picture is nearly uniform";
    EXPECT_GT(colours.size(), 300u) << "too few distinct colours for a lit scene";
}

// A spot of the picture and the colour it must have there.
struct Region
{
    const char* name;
    // A plain function pointer, so a lambda used here must capture nothing. It gets the picture
    // size because the projection and the UI rectangles depend on it.
    glm::vec2 (*where)(glm::vec2 size);
    bool (*expected)(Color);
    const char* what;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Region's namespace.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Region& region, std::ostream* out)
{
    *out << region.name;
}

// Uses the scene's own camera, so the spots follow when it is moved. The depth is dropped, so a
// point behind the camera goes unnoticed here.
glm::vec2 Project(glm::vec3 world, glm::vec2 size)
{
    return glm::vec2(app::DemoScene::Camera().WorldToScreen(world, size));
}

// Needs a warm order of channels as well as brightness: (0.8, 0.6, 0.4) passes, while a grey fails
// because red must exceed green.
bool IsWood(Color c)
{
    return c.r > 0.55f && c.r > c.g && c.g > c.b && c.r - c.b > 0.2f;
}

// Bright and nearly neutral: (0.80, 0.78, 0.72) has a spread of 0.08 and passes. IsWood demands a
// spread above 0.2, so no colour satisfies both and bare boards cannot pass for a pin.
bool IsPinWhite(Color c)
{
    return std::min({c.r, c.g, c.b}) > 0.68f && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.12f;
}

// The pin is a template argument so that each instance is an ordinary function fitting
// Region::where. Pins count from 1 and PinSpots from 0. The 0.1 lifts the point off the floor onto
// the pin's body.
template <int Pin> glm::vec2 PinBody(glm::vec2 size)
{
    return Project(render::lane::PinSpots()[Pin - 1] + glm::vec3(0.0f, 0.1f, 0.0f), size);
}

glm::vec2 InsideRect(render::RectF r, float fx, float fy)
{
    return glm::vec2(r.x + fx * r.w, r.y + fy * r.h);
}

// The screenshot is taken after that many 60 Hz ticks of game time.
constexpr float LastFrameTime = float(ZORVO_DEMO_FRAMES) / 60.0f;

using app::DemoScene;
// The two bar spots are the middles of the filled and the empty part: a fill of 0.6 would be
// sampled at 0.3 and 0.8 of the width. The ball moves, so its spot is computed for the time of the
// last frame.
const Region Regions[] = {
    {"near_boards",
     [](glm::vec2 s) {
         return Project({-0.3f, 0.0f, 4.0f}, s);
     },
     IsWood, "maple"},
    {"far_boards",
     [](glm::vec2 s) {
         return Project({-0.3f, 0.0f, 13.0f}, s);
     },
     IsWood, "maple"},
    {"head_pin", PinBody<1>, IsPinWhite, "pin white"},
    {"pin_7", PinBody<7>, IsPinWhite, "pin white"},
    {"pin_10", PinBody<10>, IsPinWhite, "pin white"},
    {"ball", [](glm::vec2 s) { return Project(DemoScene::BallCentre(LastFrameTime), s); },
     [](Color c) { return c.b > c.r && c.b > c.g + 0.1f; }, "the ball's blue shell"},
    {"panel", [](glm::vec2 s) { return InsideRect(DemoScene::PanelRect(s), 0.9f, 0.85f); },
     [](Color c) { return Distance(c, DemoScene::PanelColor()) < 0.05f; }, "the panel colour"},
    {"button", [](glm::vec2 s) { return InsideRect(DemoScene::ButtonRect(s), 0.1f, 0.5f); },
     [](Color c) { return Distance(c, DemoScene::ButtonColor()) < 0.05f; }, "the button colour"},
    {"bar_filled",
     [](glm::vec2 s) { return InsideRect(DemoScene::BarRect(s), DemoScene::BarFill() * 0.5f, 0.5f); },
     [](Color c) { return Distance(c, DemoScene::BarFillColor()) < 0.05f; }, "the bar's fill colour"},
    {"bar_empty",
     [](glm::vec2 s)
     { return InsideRect(DemoScene::BarRect(s), (DemoScene::BarFill() + 1.0f) * 0.5f, 0.5f); },
     [](Color c) { return Luminance(c) < 0.15f; }, "the dark track"},
};

class DemoRegions : public DemoScreenshot, public ::testing::WithParamInterface<Region>
{
};

TEST_P(DemoRegions, HasItsColour)
{
    ASSERT_TRUE(s_image.has_value()) << "no PNG at " << ZORVO_DEMO_PNG;
    const Region& region = GetParam();
    const glm::vec2 p = region.where(Size());
    // Must come before MeanAround, whose clamping would quietly sample the border for a point
    // outside.
    ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x < Size().x && p.y < Size().y) << region.name << " is off screen";
    const Color c = MeanAround(p, 1);
    EXPECT_TRUE(region.expected(c)) << region.name << " at (" << p.x << ", " << p.y << ") should be "
                                    << region.what << ", is rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Region names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Demo, DemoRegions, ::testing::ValuesIn(Regions),
                         [](const ::testing::TestParamInfo<Region>& info)
                         { return std::string(info.param.name); });
} // namespace
