// Looks at the PNGs the zorvo executable wrote of the game's view under Xvfb (the window tests'
// fixtures), at the portrait size and letterboxed in a landscape window: the bars beside the frame
// are empty, the panel is whole inside the frame, and the lane, its pins and the ROLL button are
// where the alley's camera and the panel put them, in their colours.

#include "app/LaneView.h"
#include "engine/render/CameraView.h"
#include "engine/render/Image.h"
#include "game/host/AlleyScene.h"
#include "game/host/GameHost.h"
#include "game/lane/LaneRegulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <set>
#include <string>

namespace
{
using namespace zorvo;
using render::Color;

// One test parameter: the name selects the PNG and labels the test, and the size is what that PNG
// must measure.
struct Picture
{
    std::string name;
    glm::ivec2 size;
};

// GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const Picture& picture, std::ostream* out)
{
    *out << picture.name;
}

const Picture kPictures[] = {{"540x960", {540, 960}}, {"1280x720", {1280, 720}}};

// The Rec. 709 weights add up to 1, so white gives 1 and black 0.
float Luminance(Color c)
{
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// The largest difference in a single channel, so a limit of 0.05 holds for red, green and blue
// separately; alpha is ignored.
float Distance(Color a, Color b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Bright, with red over green over blue and a clear gap: (0.8, 0.6, 0.4) passes with a gap of 0.4,
// while any grey fails.
bool IsWood(Color c)
{
    return c.r > 0.5f && c.r > c.g && c.g > c.b && c.r - c.b > 0.2f;
}

// Bright in each channel and nearly grey: (0.8, 0.78, 0.7) passes with a spread of 0.1, but the
// wood colour (0.8, 0.6, 0.4) fails on its blue.
bool IsPinWhite(Color c)
{
    return std::min({c.r, c.g, c.b}) > 0.6f && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.15f;
}

class ViewPicture : public ::testing::TestWithParam<Picture>
{
protected:
    void SetUp() override
    {
        image = render::Image::Load(std::string(ZORVO_VIEW_PNG_DIR) + "/view-" + GetParam().name + ".png");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // image without checking it.
        ASSERT_TRUE(image.has_value()) << "no PNG for " << GetParam().name;
        ASSERT_EQ(glm::ivec2(image->Width(), image->Height()), GetParam().size);
        // This rectangle has y pointing up while image rows count down, so the frame's first row
        // is the image height minus the upper edge: with 720 rows and an upper edge at 700, row
        // 20.
        const ui::Rect f = GameHost::FitFrame(glm::vec2(GetParam().size));
        // The frame in image pixels (rows top down).
        frame = render::RectF{f.min.x, float(image->Height()) - f.max.y, f.Width(), f.Height()};
    }

    // Image pixel of a world point seen by the alley's camera.
    glm::vec2 Project(glm::vec3 world) const
    {
        // Set up from the scene's own constants, so moving the alley's camera moves the expected
        // pixels with it.
        render::CameraView camera;
        camera.position = AlleyScene::kCameraPosition;
        camera.rotation =
            render::CameraView::LookRotation(AlleyScene::kCameraTarget - AlleyScene::kCameraPosition);
        camera.verticalFovDegrees = AlleyScene::kFieldOfView;
        camera.nearPlane = 0.1f;
        camera.farPlane = 60.0f;
        // The viewport is the frame, not the whole picture. The result is therefore relative to
        // the frame's corner, and adding the frame's origin steps over the bars.
        const glm::vec3 p = camera.WorldToScreen(world, glm::vec2(frame.w, frame.h));
        return glm::vec2(frame.x + p.x, frame.y + p.y);
    }

    // Image pixel at a reference canvas point (top-left origin, y down) of the panel's canvas.
    glm::vec2 Canvas(float x, float y) const
    {
        // The width alone sets the scale for both axes. With a frame half as wide as the
        // reference, canvas point (100, 40) lies 50 pixels right of the frame's corner and 20
        // below it.
        const float scale = frame.w / app::LaneView::kReference.x;
        return glm::vec2(frame.x + x * scale, frame.y + y * scale);
    }

    // Averages a square of 2r+1 pixels a side: 9 pixels for r = 1, a single one for r = 0.
    Color MeanAround(glm::vec2 p, int r = 1) const
    {
        Color sum(0.0f);
        int n = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
            {
                // Clamping keeps reads inside the image; at a border the same pixel is then
                // counted more than once, which the divisor includes.
                sum += image->Pixel(std::clamp(int(p.x) + dx, 0, image->Width() - 1),
                                    std::clamp(int(p.y) + dy, 0, image->Height() - 1));
                ++n;
            }
        return sum / float(n);
    }

    std::optional<render::Image> image;
    render::RectF frame;
};

TEST_P(ViewPicture, IsALitSceneInsideTheFrameAndTheBarsAreEmpty)
{
    std::set<uint32_t> colours;
    int barPixels = 0;
    int litBarPixels = 0;
    for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width(); ++x)
        {
            // Tests the pixel's centre, so a pixel the frame's edge cuts through belongs to
            // exactly one side.
            const bool inFrame = frame.Contains(glm::vec2(float(x) + 0.5f, float(y) + 0.5f));
            const uint32_t rgba = image->PixelRgba8(x, y);
            if (inFrame)
            {
                // Samples one pixel in nine and keeps the top five bits of each channel, so 0x80
                // and 0x87 count as one colour and slight noise does not raise the number.
                if (x % 3 == 0 && y % 3 == 0)
                    colours.insert(rgba & 0xF8F8F800u);
                continue;
            }
            ++barPixels;
            // Adds 1 for a pixel with any colour at all; only the lowest byte, the alpha, is left
            // out.
            litBarPixels += (rgba & 0xFFFFFF00u) != 0u;
        }
    EXPECT_GT(colours.size(), 100u) << "too few distinct colours for a lit lane";
    EXPECT_EQ(litBarPixels, 0) << "of " << barPixels << " pixels in the bars";
    // Without this, a frame wrongly filling the whole landscape window would pass, since no bar
    // pixels also means no lit ones.
    if (GetParam().size.x > GetParam().size.y)
    {
        EXPECT_GT(barPixels, 0) << "a landscape window letterboxes the frame";
    }
}

TEST_P(ViewPicture, ThePanelIsWholeInsideTheFrame)
{
    const auto& p = app::LaneView::kPanel;
    const glm::vec2 topLeft = Canvas(p.x, p.y);
    const glm::vec2 bottomRight = Canvas(p.x + p.w, p.y + p.h);
    EXPECT_GE(topLeft.x, frame.x);
    EXPECT_LE(bottomRight.x, frame.Right());
    // Panel colour just inside each corner (past the rounding) and along each edge.
    const float inset = 20.0f * frame.w / app::LaneView::kReference.x;
    const glm::vec2 samples[] = {
        {topLeft.x + inset, topLeft.y + inset},
        {bottomRight.x - inset, topLeft.y + inset},
        {topLeft.x + inset, bottomRight.y - inset},
        {(topLeft.x + bottomRight.x) * 0.5f, bottomRight.y - inset},
        {topLeft.x + inset, (topLeft.y + bottomRight.y) * 0.5f},
    };
    for (const glm::vec2& s : samples)
    {
        // The mean of nine pixels, so that one stray pixel weighs little against the limit.
        const Color c = MeanAround(s);
        EXPECT_LT(Distance(c, app::LaneView::PanelColor()), 0.05f)
            << "at (" << s.x << ", " << s.y << ") rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
    // And not beyond its edges.
    const Color outside = MeanAround(glm::vec2(topLeft.x - inset, topLeft.y - inset));
    // Rules out a picture flooded with the panel's colour, which would pass the samples above.
    EXPECT_GT(Distance(outside, app::LaneView::PanelColor()), 0.03f);
    const auto& b = app::LaneView::kButton;
    const Color button = MeanAround(Canvas(b.x + b.w * 0.1f, b.y + b.h * 0.5f));
    EXPECT_LT(Distance(button, app::LaneView::ButtonColor()), 0.05f)
        << "rgb(" << button.r << ", " << button.g << ", " << button.b << ")";
}

TEST_P(ViewPicture, TheLaneAndItsPinsAreWhereTheCameraLooks)
{
    namespace R = LaneRegulation;
    struct Spot
    {
        const char* name;
        glm::vec3 world;
        // The colour test the pixel must pass, so boards and pins can share one loop.
        bool (*expected)(Color);
    };
    // Indexed from 0, so pin 7 is pins[6] and pin 10 is pins[9]. The pin spots below are raised by
    // 0.12 to hit the pin's body, not the boards under it.
    const auto pins = R::PinSpots();
    const Spot spots[] = {
        {"near boards", {-0.3f, 0.0f, 2.0f}, IsWood},
        {"far boards", {0.25f, 0.0f, 12.5f}, IsWood},
        {"head pin", pins[0] + glm::vec3(0.0f, 0.12f, 0.0f), IsPinWhite},
        {"pin 7", pins[6] + glm::vec3(0.0f, 0.12f, 0.0f), IsPinWhite},
        {"pin 10", pins[9] + glm::vec3(0.0f, 0.12f, 0.0f), IsPinWhite},
    };
    for (const Spot& s : spots)
    {
        const glm::vec2 p = Project(s.world);
        // Has to come before the read: MeanAround clamps its coordinates, so a point off the
        // picture would quietly return a border pixel.
        ASSERT_TRUE(frame.Contains(p)) << s.name << " is outside the frame";
        // A single pixel, because a wider square could mix a distant, narrow pin with what lies
        // behind it.
        const Color c = MeanAround(p, 0);
        EXPECT_TRUE(s.expected(c)) << s.name << " at (" << p.x << ", " << p.y << ") is rgb(" << c.r << ", "
                                   << c.g << ", " << c.b << ")";
    }
    EXPECT_LT(Luminance(MeanAround(Project({0.0f, 2.5f, 30.0f}))), 0.1f) << "the dark house above the pit";
}

// Test names may hold only letters, digits and underscores, which "at_540x960" keeps to.
INSTANTIATE_TEST_SUITE_P(Window, ViewPicture, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<Picture>& info)
                         { return "at_" + info.param.name; });
} // namespace
