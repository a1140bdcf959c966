#pragma once
// A runtime with a UI system and one canvas at the reference resolution (1080 x 1920 canvas
// units in a 540 x 960 window, so one canvas unit is half a pixel).

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITestDriver.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/RuntimeFixture.h"

#include <memory>

namespace zorvo::ui::test
{
class UiTest : public zorvo::test::RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        ui = std::make_unique<UiSystem>();
        ui->SetWindowSize(glm::vec2(kDefaultWindowWidth, kDefaultWindowHeight));
        ui->AttachTo(*runtime);
        driver = std::make_unique<UITestDriver>(*ui);
        canvas = MakeCanvas("Canvas", 0);
    }
    void TearDown() override
    {
        driver.reset();
        ui.reset();
        RuntimeTest::TearDown();
    }
    SceneObject* MakeCanvas(const char* name, int order)
    {
        SceneObject* o = SceneObject::Create(name);
        o->AddComponent<CanvasScaler>();
        o->AddComponent<Canvas>()->SetSortingOrder(order);
        return o;
    }
    // A widget with an image (a raycast target) at a canvas position (centre) and size.
    SceneObject* Panel(const char* name, SceneObject* parent, glm::vec2 center, glm::vec2 size)
    {
        SceneObject* o = CreateWidget(name, parent, size);
        RectTransform& rt = RectOf(*o);
        rt.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f)); // bottom-left of the parent
        rt.SetAnchoredPosition(center);
        o->AddComponent<Image>();
        return o;
    }
    // Canvas units to window pixels for the default window (scale 0.5, no bars).
    static glm::vec2 Px(glm::vec2 canvasPoint) { return canvasPoint * 0.5f; }

    std::unique_ptr<UiSystem> ui;
    std::unique_ptr<UITestDriver> driver;
    SceneObject* canvas = nullptr;
};
} // namespace zorvo::ui::test
