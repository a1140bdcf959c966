/*
 * Loads the alley, lays a UI panel over it and turns a button click into a throw. The click
 * handler calls Roll, which only leaves a request with a Roller component in the scene. Roller's
 * Update does the work as a small state machine: it clears the rack on one update, racks and
 * throws on a later one, then waits for the next request. The roll counter rises at the throw, not
 * at the click, so a reader has to let frames run before the count changes.
 */
#include "app/LaneView.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ProceduralImages.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/host/GameHost.h"
#include "game/lane/LaneRegulation.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoLaneInfo.h"
#include "game/lane/ZorvoPinManager.h"

#include <glm/geometric.hpp>

#include <string>

namespace zorvo::app
{
namespace R = LaneRegulation;

// Sets the rack and rolls over two frames, so the old pins are gone before the new ones stand.
class Roller : public Component
{
    ZORVO_CLASS(Roller, Component)

public:
    // Resolved again on every Update, and left empty when the scene lacks the object.
    Handle<ZorvoPinManager> pins;
    Handle<ZorvoBall> ball;
    int rolls = 0;

    // Accepted only when idle, so a second click before the throw is dropped: two quick clicks
    // give one roll.
    void Request() { m_stage = m_stage == Stage::Idle ? Stage::Clear : m_stage; }

protected:
    void Update() override
    {
        ZorvoPinManager* rack = pins.Get();
        ZorvoBall* bowl = ball.Get();
        // Returning before the stage changes keeps a request pending and uncounted while the rack
        // or the ball is missing.
        if (!rack || !bowl)
            return;
        if (m_stage == Stage::Clear)
        {
            rack->ClearPin();
            // The throw waits for a later Update; doing both in this one would rack new pins in
            // the same frame as the clear.
            m_stage = Stage::Roll;
        }
        else if (m_stage == Stage::Roll)
        {
            rack->SetupPinIfNeed();
            rack->EnablePinCollider(true);
            // A rolling ball from the foul line into the 1-3 pocket.
            const glm::vec3 from(0.2f, R::BallRadius, 0.3f);
            // Both points lie at the ball's radius above the lane, so the direction has no
            // vertical part and the ball neither dives nor lifts.
            const glm::vec3 dir = glm::normalize(glm::vec3(0.06f, R::BallRadius, R::HeadPinDistance) - from);
            constexpr float speed = 8.0f;
            bowl->ResetRigidbody();
            // Spin for rolling without slipping: up cross direction is the axle, and speed over
            // radius the rate. For a throw straight along +z the axle is +x, and the contact
            // point's backward spin speed cancels the forward 8.
            bowl->Shoot(from, glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), dir) * (speed / R::BallRadius),
                        dir * speed, false);
            ++rolls;
            m_stage = Stage::Idle;
        }
    }

private:
    enum class Stage
    {
        Idle,
        Clear,
        Roll
    };
    Stage m_stage = Stage::Idle;
};

ZORVO_CLASS_INFO(Roller)

namespace
{
// Places a widget at a top-left box in canvas units of its parent (y down).
void Place(SceneObject& widget, const LaneView::Box& b)
{
    // Anchors and pivot all sit at the top-left corner, so the position is the offset between the
    // two corners. The rect's y axis points up, hence the minus: a box at y 160 is anchored at
    // -160.
    ui::RectTransform& rt = ui::RectOf(widget);
    rt.SetAnchors(glm::vec2(0.0f, 1.0f), glm::vec2(0.0f, 1.0f));
    rt.SetPivot(glm::vec2(0.0f, 1.0f));
    rt.SetAnchoredPosition(glm::vec2(b.x, -b.y));
    rt.SetSizeDelta(glm::vec2(b.w, b.h));
}

ui::Image* Rounded(SceneObject& o, const std::shared_ptr<const render::Image>& picture, render::Color color)
{
    ui::Image* image = o.AddComponent<ui::Image>();
    image->SetTexture(picture);
    // Slicing stretches the middle and not the corners, so one small picture serves the shadow,
    // the panel and the button.
    image->SetType(ui::ImageType::Sliced);
    image->SetBorder(render::NineSlice{15.0f, 15.0f, 15.0f, 15.0f});
    image->SetBorderScale(2.0f);
    image->SetColor(color);
    return image;
}

ui::Text* Label(SceneObject& parent, const char* name, const LaneView::Box& b, std::string text, int size,
                render::Color color, ui::TextAnchor align, const std::string& font)
{
    SceneObject* o = ui::CreateWidget(name, &parent);
    Place(*o, b);
    ui::Text* label = o->AddComponent<ui::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(align);
    // Text lets the pointer through, so a click on the word ROLL reaches the button beneath it.
    label->SetRaycastTarget(false);
    if (!font.empty())
        label->SetFont(font);
    return label;
}
} // namespace

LaneView::LaneView(GameHost& host) : m_host(host)
{
    Runtime& runtime = host.GetRuntime();
    // The scene has to be loaded before the lane is looked up and before the roller and the canvas
    // are created.
    runtime.LoadScene(GameHost::AlleySceneNames().front(), LoadSceneMode::Single);
    m_lane = runtime.FindObject("Lane");
    ZorvoLaneInfo* info = m_lane ? m_lane->GetComponent<ZorvoLaneInfo>() : nullptr;

    SceneObject* rollerObject = SceneObject::Create("Roller");
    m_roller = rollerObject->AddComponent<Roller>();
    // A non-null info also proves m_lane is non-null. Without it the panel is still built, but the
    // roller's handles stay empty and no ball is thrown.
    if (info)
    {
        m_roller->pins = m_lane->GetComponent<ZorvoPinManager>();
        if (SceneObject* spawn = info->transformBallSpawn.Get())
            if (SceneObject* ball = spawn->FindChild("Ball"))
                m_roller->ball = ball->GetComponent<ZorvoBall>();
    }

    const std::string regular = host.GetText().DefaultFont();
    // Swaps the extension for the bold suffix: "Sans.ttf" becomes "Sans-Bold.ttf". An empty
    // default stays empty, and Label then sets no font.
    const std::string bold =
        regular.empty() ? std::string() : regular.substr(0, regular.rfind('.')) + "-Bold.ttf";
    const auto rounded = std::make_shared<const render::Image>(render::images::RoundedRect(48, 14));

    SceneObject* canvas = SceneObject::Create("LaneCanvas");
    ui::CanvasScaler* scaler = canvas->AddComponent<ui::CanvasScaler>();
    scaler->referenceResolution = kReference;
    canvas->AddComponent<ui::Canvas>();

    SceneObject* shadow = ui::CreateWidget("Shadow", canvas);
    Place(*shadow, Box{kPanel.x + 6.0f, kPanel.y + 10.0f, kPanel.w, kPanel.h});
    Rounded(*shadow, rounded, render::Color(0.0f, 0.0f, 0.0f, 0.35f))->SetRaycastTarget(false);
    SceneObject* panel = ui::CreateWidget("Panel", canvas);
    Place(*panel, kPanel);
    Rounded(*panel, rounded, PanelColor());

    Label(*panel, "Title", Box{50.0f, 40.0f, 620.0f, 90.0f}, "Zorvo Bowling", 68, render::Rgba8(0xFFFFFFFF),
          ui::TextAnchor::UpperLeft, bold);
    Label(*panel, "Hint", Box{50.0f, 150.0f, 600.0f, 50.0f}, "Tap ROLL to bowl", 34,
          render::Rgba8(0xA9B8DDFF), ui::TextAnchor::UpperLeft, "");

    m_button = ui::CreateWidget("RollButton", panel);
    // Place works relative to the parent, so the panel's corner is taken off the canvas position:
    // 700 - 60 = 640 and 230 - 70 = 160.
    Place(*m_button, Box{kButton.x - kPanel.x, kButton.y - kPanel.y, kButton.w, kButton.h});
    Rounded(*m_button, rounded, ButtonColor());
    // The listener captures this, so the view must stay alive and in place for as long as the
    // button can be clicked.
    m_button->AddComponent<ui::Button>()->onClick.AddListener([this] { Roll(); });
    Label(*m_button, "Label", Box{0.0f, 0.0f, kButton.w, kButton.h}, "ROLL", 44, render::Rgba8(0xFFFFFFFF),
          ui::TextAnchor::MiddleCenter, bold);
}

void LaneView::Roll()
{
    m_roller->Request();
}

int LaneView::RollCount() const
{
    return m_roller->rolls;
}
} // namespace zorvo::app
