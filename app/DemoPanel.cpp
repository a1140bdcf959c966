/*
 * Builds the demo's widget tree once, in the constructor, and from then on lays it out and draws
 * it from an overlay callback of the scene renderer. The rects come from DemoScene at the 1280 x
 * 720 reference, where its scale is 1; the canvas scaler then resizes the whole tree by window
 * height, just as DemoScene scales its own rects. The callback holds a pointer to the panel, so it
 * is unregistered before the UI system goes away.
 */
#include "app/DemoPanel.h"

#include "app/DemoScene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ProceduralImages.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace zorvo::app
{
namespace
{
using render::RectF;

constexpr glm::vec2 kReference{1280.0f, 720.0f};

// Places a widget at a top-left rect given in reference pixels (y down), as DemoScene's rects are.
void Place(SceneObject& widget, const RectF& r)
{
    // Anchors and pivot all sit at the parent's top-left corner. The UI's y axis points up, so y
    // changes sign: a rect at (20, 84) gets the anchored position (20, -84).
    ui::RectTransform& rt = ui::RectOf(widget);
    rt.SetAnchors(glm::vec2(0.0f, 1.0f), glm::vec2(0.0f, 1.0f));
    rt.SetPivot(glm::vec2(0.0f, 1.0f));
    rt.SetAnchoredPosition(glm::vec2(r.x, -r.y));
    rt.SetSizeDelta(glm::vec2(r.w, r.h));
}

ui::Image* Rounded(SceneObject& o, const std::shared_ptr<const render::Image>& picture, render::Color color,
                   float borderScale)
{
    ui::Image* image = o.AddComponent<ui::Image>();
    image->SetTexture(picture);
    image->SetType(ui::ImageType::Sliced);
    // The border is one pixel wider than the 14 the picture's corners are made with, so the
    // stretched middle holds none of the curve. At a border scale of 0.6 it is 9 units, and two of
    // them fill the power bar's height of 18, which gives the bar round ends.
    image->SetBorder(render::NineSlice{15.0f, 15.0f, 15.0f, 15.0f});
    image->SetBorderScale(borderScale);
    image->SetColor(color);
    return image;
}

ui::Text* Label(SceneObject& parent, const char* name, const RectF& r, std::string text, int size,
                render::Color color, ui::TextAnchor align, const std::string& font)
{
    SceneObject* o = ui::CreateWidget(name, &parent);
    Place(*o, r);
    ui::Text* label = o->AddComponent<ui::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(align);
    if (!font.empty())
        label->SetFont(font);
    return label;
}

SceneObject* BuildCanvas(const std::string& boldFont)
{
    const auto rounded = std::make_shared<const render::Image>(render::images::RoundedRect(48, 14));
    // DemoScene's rects at the reference size are canvas units.
    const RectF panel = DemoScene::PanelRect(kReference);
    const RectF bar = DemoScene::BarRect(kReference);
    const RectF button = DemoScene::ButtonRect(kReference);

    SceneObject* canvas = SceneObject::Create("DemoCanvas");
    ui::CanvasScaler* scaler = canvas->AddComponent<ui::CanvasScaler>();
    scaler->referenceResolution = kReference;
    scaler->matchWidthOrHeight = 1.0f; // follow the height, as the 3D view's framing does
    canvas->AddComponent<ui::Canvas>();

    // Created before the panel so that it lies beneath it; it takes no pointer hits.
    SceneObject* shadow = ui::CreateWidget("Shadow", canvas);
    Place(*shadow, RectF{panel.x + 4.0f, panel.y + 6.0f, panel.w, panel.h});
    Rounded(*shadow, rounded, render::Color(0.0f, 0.0f, 0.0f, 0.35f), 1.0f)->SetRaycastTarget(false);
    SceneObject* body = ui::CreateWidget("Panel", canvas);
    Place(*body, panel);
    Rounded(*body, rounded, DemoScene::PanelColor(), 1.0f);

    // Children of the panel sit at canvas positions too: the panel's top-left is their origin.
    auto local = [&](RectF r) { return RectF{r.x - panel.x, r.y - panel.y, r.w, r.h}; };
    Label(*body, "Title", local(RectF{44.0f, 36.0f, 360.0f, 44.0f}), "Zorvo Bowling", 34,
          render::Rgba8(0xFFFFFFFF), ui::TextAnchor::UpperLeft, boldFont);
    const render::Color muted = render::Rgba8(0xA9B8DDFF);
    Label(*body, "PowerLabel", local(RectF{44.0f, 84.0f, 200.0f, 20.0f}), "POWER", 15, muted,
          ui::TextAnchor::UpperLeft, "");
    // Rounded to the nearest percent, so a fill of 0.726 would read 73%. The rect ends at x = 404,
    // level with the right end of the bar.
    Label(*body, "PowerValue", local(RectF{204.0f, 84.0f, 200.0f, 20.0f}),
          std::to_string(static_cast<int>(std::lround(DemoScene::BarFill() * 100.0f))) + "%", 15, muted,
          ui::TextAnchor::UpperRight, "");

    // The bar: a dark track, and the full-length fill seen through a mask as wide as the power.
    SceneObject* track = ui::CreateWidget("PowerBar", body);
    Place(*track, local(bar));
    Rounded(*track, rounded, render::Rgba8(0x0A0F1FFF), 0.6f);
    SceneObject* fillArea = ui::CreateWidget("FillArea", track);
    // With a size delta of zero, the area takes its width from the anchors alone: a fill of 0.5
    // would span 180 of the track's 360 units.
    ui::RectTransform& area = ui::RectOf(*fillArea);
    area.SetAnchors(glm::vec2(0.0f), glm::vec2(DemoScene::BarFill(), 1.0f));
    area.SetSizeDelta(glm::vec2(0.0f));
    area.SetAnchoredPosition(glm::vec2(0.0f));
    fillArea->AddComponent<ui::Image>()->SetRaycastTarget(false);
    fillArea->AddComponent<ui::Mask>()->SetShowMaskGraphic(false);
    SceneObject* fill = ui::CreateWidget("Fill", fillArea);
    Place(*fill, RectF{0.0f, 0.0f, bar.w, bar.h});
    ui::RectOf(*fill).SetAnchors(glm::vec2(0.0f, 1.0f), glm::vec2(0.0f, 1.0f));
    Rounded(*fill, rounded, DemoScene::BarFillColor(), 0.6f)->SetRaycastTarget(false);

    SceneObject* roll = ui::CreateWidget("RollButton", body);
    Place(*roll, local(button));
    Rounded(*roll, rounded, DemoScene::ButtonColor(), 0.8f);
    roll->AddComponent<ui::Button>();
    ui::Text* caption = Label(*roll, "Label", RectF{0.0f, 0.0f, button.w, button.h}, "ROLL", 20,
                              render::Rgba8(0xFFFFFFFF), ui::TextAnchor::MiddleCenter, boldFont);
    // The caption covers the whole button, so it lets pointer hits through to the button beneath.
    caption->SetRaycastTarget(false);
    return canvas;
}
} // namespace

DemoPanel::DemoPanel(Runtime& runtime, render::SceneRenderer& sceneRenderer, render::TextCache& text)
    : m_ui(std::make_unique<ui::UiSystem>()), m_sceneRenderer(sceneRenderer)
{
    m_ui->SetPortraitFrame(false);
    m_ui->SetTextCache(&text);
    m_ui->AttachTo(runtime);
    // The bold face is named after the regular one: "Name.ttf" becomes "Name-Bold.ttf". Without a
    // default font the name stays empty, and Label then sets no font.
    const std::string regular = text.DefaultFont();
    const std::string bold =
        regular.empty() ? std::string() : regular.substr(0, regular.rfind('.')) + "-Bold.ttf";
    m_canvas = BuildCanvas(bold);
    m_overlay = m_sceneRenderer.AddOverlay(
        [this](render::DrawList2D& list, glm::vec2 size)
        {
            // Set before each draw, so a resized window gets its new layout in the same frame.
            m_ui->SetWindowSize(size);
            m_ui->Draw(list);
        });
}

DemoPanel::~DemoPanel()
{
    // Runs before the members are destroyed, so the renderer can't call into a UI system that is
    // gone. The renderer is held by reference and has to outlive the panel.
    m_sceneRenderer.RemoveOverlay(m_overlay);
}
} // namespace zorvo::app
