// The alley at the three graphics qualities, drawn by the GL renderer in a hidden window under the
// virtual display and written as PNGs for a person to open: low shows neither the light bars over the
// lane nor their reflections, middle shows the bars, high also their streaks on the polished lane.

#include "engine/core/Runtime.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/render/CameraView.h"
#include "engine/render/Image.h"
#include "game/core/GraphicQualityMgr.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/host/AlleyScene.h"
#include "game/host/GameHost.h"
#include "tests/support/WindowCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace zorvo
{
namespace
{
float Luminance(render::Color c)
{
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

class AlleyQualityWindow : public ::testing::Test
{
protected:
    // The alley drawn at quality q, written to path.
    static std::optional<render::Image> Draw(int q, const std::string& path)
    {
        WyEventListener::ClearAll();
        PrefsMgr::UseStore(nullptr);
        PrefsMgr::Instance().SetInt(PrefsMgr::strGraphicQuality, q);
        auto host = std::make_unique<GameHost>(test::OffscreenHostOptions());
        host->GetRuntime().LoadScene(GameHost::AlleySceneNames()[1], LoadSceneMode::Single);
        test::RunWindowFrames(*host, 6);
        std::optional<render::Image> image = test::CapturePng(host->GetRenderer(), path);
        host.reset();
        WyEventListener::ClearAll();
        return image;
    }
    static void SetUpTestSuite()
    {
        s_pictures[GraphicQualityMgr::kLow] = Draw(GraphicQualityMgr::kLow, ZORVO_ALLEY_LOW_PNG);
        s_pictures[GraphicQualityMgr::kMiddle] = Draw(GraphicQualityMgr::kMiddle, ZORVO_ALLEY_MIDDLE_PNG);
        s_pictures[GraphicQualityMgr::kHigh] = Draw(GraphicQualityMgr::kHigh, ZORVO_ALLEY_HIGH_PNG);
    }
    static void TearDownTestSuite() { s_pictures.clear(); }

    // Mean luminance of the pixels around where the alley's camera sees a world point.
    static float Around(int q, glm::vec3 world, int r = 2)
    {
        const render::Image& image = *s_pictures.at(q);
        render::CameraView camera;
        camera.position = AlleyScene::kCameraPosition;
        camera.rotation =
            render::CameraView::LookRotation(AlleyScene::kCameraTarget - AlleyScene::kCameraPosition);
        camera.verticalFovDegrees = AlleyScene::kFieldOfView;
        camera.nearPlane = 0.1f;
        camera.farPlane = 60.0f;
        const glm::vec3 p = camera.WorldToScreen(world, glm::vec2(image.Width(), image.Height()));
        float sum = 0.0f;
        int n = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
            {
                sum += Luminance(image.Pixel(std::clamp(int(p.x) + dx, 0, image.Width() - 1),
                                             std::clamp(int(p.y) + dy, 0, image.Height() - 1)));
                ++n;
            }
        return sum / float(n);
    }
    // Where the camera sees the reflection of the light bar at z on the lane.
    static glm::vec3 StreakOf(float z)
    {
        const glm::vec3 c = AlleyScene::kCameraPosition;
        const float t = c.y / (c.y + AlleyScene::kHouseLightHeight);
        return {0.0f, 0.0f, c.z + (z - c.z) * t};
    }

    static std::map<int, std::optional<render::Image>> s_pictures;
};
std::map<int, std::optional<render::Image>> AlleyQualityWindow::s_pictures;

TEST_F(AlleyQualityWindow, LowDropsTheLightsMiddleShowsThemAndHighAddsTheirReflections)
{
    for (const int q : {GraphicQualityMgr::kLow, GraphicQualityMgr::kMiddle, GraphicQualityMgr::kHigh})
        ASSERT_TRUE(s_pictures.at(q).has_value()) << "no picture at quality " << q;
    for (const float z : {AlleyScene::kHouseLightZ[2], AlleyScene::kHouseLightZ[3]})
    {
        SCOPED_TRACE(z);
        const glm::vec3 bar{0.0f, AlleyScene::kHouseLightHeight, z};
        EXPECT_LT(Around(GraphicQualityMgr::kLow, bar), 0.15f) << "no light bar at low";
        EXPECT_GT(Around(GraphicQualityMgr::kMiddle, bar), 0.6f) << "the bar shines at middle";
        EXPECT_GT(Around(GraphicQualityMgr::kHigh, bar), 0.6f) << "and at high";
        // The streak: the same lane at middle and high but for the bar's reflection.
        const float middle = Around(GraphicQualityMgr::kMiddle, StreakOf(z));
        const float high = Around(GraphicQualityMgr::kHigh, StreakOf(z));
        EXPECT_GT(high, middle + 0.08f) << "the polish reflects the bar only at high";
    }
}
} // namespace
} // namespace zorvo
