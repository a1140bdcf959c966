#pragma once
// The demo's UI panel, built from the engine's widgets so the screenshot, the window test and the
// play mode show the UI toolkit drawing for real: a canvas scaled from a 1280 x 720 reference (the
// demo is a landscape view, so the portrait frame is off), a rounded panel with a soft shadow, the
// title, a power bar filled to DemoScene::BarFill() and the ROLL button. Every rect matches the
// placement DemoScene publishes (PanelRect, BarRect, ButtonRect) for the window test.

#include <memory>
#include <string>

namespace zorvo
{
class Runtime;
class SceneObject;
} // namespace zorvo

namespace zorvo::render
{
class SceneRenderer;
class TextCache;
} // namespace zorvo::render

namespace zorvo::ui
{
class UiSystem;
}

namespace zorvo::app
{
class DemoPanel
{
public:
    // Builds the canvas in the current runtime's active scene and draws it through the scene
    // renderer's overlay on every frame. The UI system follows the window's drawable size.
    DemoPanel(Runtime& runtime, render::SceneRenderer& sceneRenderer, render::TextCache& text);
    ~DemoPanel();
    DemoPanel(const DemoPanel&) = delete;
    DemoPanel& operator=(const DemoPanel&) = delete;

    ui::UiSystem& GetUi() { return *m_ui; }
    SceneObject* GetCanvas() const { return m_canvas; }

private:
    std::unique_ptr<ui::UiSystem> m_ui;
    render::SceneRenderer& m_sceneRenderer;
    SceneObject* m_canvas = nullptr;
    int m_overlay = 0;
};
} // namespace zorvo::app
