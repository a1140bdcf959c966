// The GL renderer's passes drawn for real in a hidden window under a virtual display: screen
// layers between cameras (a background canvas behind a model, a layer over it, the overlay on
// top), a material's texture offset, and a see-through material blending with what is behind it.

#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Window.h"

#include <gtest/gtest.h>

#include <memory>

namespace zorvo::render
{
namespace
{
class GlPasses : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_window = std::make_unique<Window>(WindowOptions{.title = "passes",
                                                          .width = 320,
                                                          .height = 240,
                                                          .hidden = true,
                                                          .resizable = false,
                                                          .vsync = false});
        s_renderer = std::make_unique<GlRenderer>(*s_window, GlRendererOptions{.msaaSamples = 0});
    }
    static void TearDownTestSuite()
    {
        s_renderer.reset();
        s_window.reset();
    }

    // A camera 3 m in front of the origin looking at it, and a unit box there in material.
    static RenderFrame BoxFrame(std::shared_ptr<const Material> material, bool cameraClears, Color background)
    {
        RenderFrame frame;
        CameraView camera;
        camera.position = glm::vec3(0.0f, 0.0f, -3.0f);
        camera.clearColor = cameraClears;
        camera.background = background;
        frame.cameras.push_back(camera);
        static const auto box = std::make_shared<const MeshData>(meshes::Box(glm::vec3(1.0f)));
        frame.meshes.push_back(MeshInstance{box, std::move(material), glm::mat4(1.0f), 0});
        return frame;
    }
    static Color Draw(RenderFrame& frame, glm::ivec2 at)
    {
        s_renderer->Render(frame);
        s_image = s_renderer->Capture();
        return s_image ? s_image->Pixel(at.x, at.y) : Color(-1.0f);
    }
    static bool Near(Color a, Color b, float tolerance = 0.04f)
    {
        return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
               std::abs(a.b - b.b) < tolerance;
    }

    static std::unique_ptr<Window> s_window;
    static std::unique_ptr<GlRenderer> s_renderer;
    static std::optional<Image> s_image;
};

std::unique_ptr<Window> GlPasses::s_window;
std::unique_ptr<GlRenderer> GlPasses::s_renderer;
std::optional<Image> GlPasses::s_image;

const Color kRed(1, 0, 0, 1);
const Color kBlue(0, 0, 1, 1);
const Color kGreen(0, 1, 0, 1);

TEST_F(GlPasses, ScreenLayersSitBetweenTheCamerasByDepth)
{
    RenderFrame frame =
        BoxFrame(std::make_shared<const Material>(Material{.color = kRed, .lit = false}), false, kBlue);
    frame.clearColor = Color(0, 0, 0, 1);
    frame.LayerAt(-1.0f).FillRect(RectF{0, 0, 320, 240}, kBlue);   // the background canvas
    frame.LayerAt(5.0f).FillRect(RectF{160, 0, 160, 240}, kGreen); // a canvas above the camera
    frame.overlay.FillRect(RectF{0, 0, 40, 40}, Color(1.0f));      // the menus on top
    EXPECT_TRUE(Near(Draw(frame, {60, 200}), kBlue));              // only the background there
    EXPECT_TRUE(Near(s_image->Pixel(150, 120), kRed));             // the model over the background
    EXPECT_TRUE(Near(s_image->Pixel(170, 120), kGreen));           // the upper layer over the model
    EXPECT_TRUE(Near(s_image->Pixel(10, 10), Color(1.0f)));
    ASSERT_TRUE(s_image->SavePng(ZORVO_GL_PASSES_PNG));
}

TEST_F(GlPasses, MaterialTextureOffsetPicksTheCell)
{
    auto sheet = std::make_shared<Image>(2, 1);
    sheet->SetPixel(0, 0, kRed);
    sheet->SetPixel(1, 0, kGreen);
    Material m{.color = Color(1.0f), .texture = sheet, .lit = false};
    m.uvScale = glm::vec2(0.5f, 1.0f);
    RenderFrame left = BoxFrame(std::make_shared<const Material>(m), true, kBlue);
    const Color first = Draw(left, {160, 120});
    m.uvOffset = glm::vec2(0.5f, 0.0f);
    RenderFrame right = BoxFrame(std::make_shared<const Material>(m), true, kBlue);
    const Color second = Draw(right, {160, 120});
    EXPECT_GT(first.r, first.g + 0.5f);
    EXPECT_GT(second.g, second.r + 0.5f);
}

TEST_F(GlPasses, SeeThroughMaterialBlendsWithTheBackground)
{
    RenderFrame frame =
        BoxFrame(std::make_shared<const Material>(
                     Material{.color = Color(1, 0, 0, 0.25f), .blend = BlendMode::Alpha, .lit = false}),
                 true, kBlue);
    const Color c = Draw(frame, {160, 120});
    // Front and back faces blend over the blue: red shows through without hiding the blue.
    EXPECT_GT(c.r, 0.15f);
    EXPECT_GT(c.b, 0.4f);
}
} // namespace
} // namespace zorvo::render
