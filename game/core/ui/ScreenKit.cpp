/*
 * Turns a Place and the shared theme into finished widgets. Widget makes the object and sets its
 * rect; Panel and Label add a picture or a text to that, and MakeButton and MakeDropdown are put
 * together from these pieces. Colours, fonts and text sizes are read from Theme() while a widget
 * is built, and nothing here goes back to restyle one made earlier.
 */
#include "game/core/ui/ScreenKit.h"

#include "engine/core/SceneObject.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace zorvo::kit
{
Place Place::Center(glm::vec2 size, glm::vec2 offset)
{
    return Place{glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), offset, size};
}

Place Place::Top(glm::vec2 size, float fromTop)
{
    return Place{glm::vec2(0.5f, 1.0f), glm::vec2(0.5f, 1.0f), glm::vec2(0.5f, 1.0f),
                 glm::vec2(0.0f, -fromTop), size};
}

Place Place::Bottom(glm::vec2 size, float fromBottom)
{
    return Place{glm::vec2(0.5f, 0.0f), glm::vec2(0.5f, 0.0f), glm::vec2(0.5f, 0.0f),
                 glm::vec2(0.0f, fromBottom), size};
}

Place Place::TopLeft(glm::vec2 topLeft, glm::vec2 size)
{
    // Callers count y downwards from the top edge while the rect's y runs up, hence the sign
    // change: topLeft (20, 30) becomes position (20, -30).
    return Place{glm::vec2(0.0f, 1.0f), glm::vec2(0.0f, 1.0f), glm::vec2(0.0f, 1.0f),
                 glm::vec2(topLeft.x, -topLeft.y), size};
}

Place Place::Left(glm::vec2 size, float inset)
{
    return Place{glm::vec2(0.0f, 0.5f), glm::vec2(0.0f, 0.5f), glm::vec2(0.0f, 0.5f), glm::vec2(inset, 0.0f),
                 size};
}

Place Place::Right(glm::vec2 size, float inset)
{
    // The inset is negated so that a positive value moves inwards here too, as it does in Left.
    return Place{glm::vec2(1.0f, 0.5f), glm::vec2(1.0f, 0.5f), glm::vec2(1.0f, 0.5f), glm::vec2(-inset, 0.0f),
                 size};
}

Place Place::Fill(float margin)
{
    return Fill(margin, margin, margin, margin);
}

Place Place::Fill(float left, float right, float top, float bottom)
{
    // With the anchors on opposite corners, size is added to the parent's size and position moves
    // the centre. Margins of left 10, right 30, top 0 and bottom 20 give size (-40, -20) and
    // position (-10, 10), which puts the left edge 10 and the right edge 30 inside the parent.
    return Place{glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.5f),
                 glm::vec2((left - right) * 0.5f, (bottom - top) * 0.5f),
                 glm::vec2(-(left + right), -(top + bottom))};
}

SceneObject* Widget(SceneObject& parent, std::string name, const Place& place)
{
    SceneObject* o = ui::CreateWidget(std::move(name), &parent);
    ui::RectTransform& rt = ui::RectOf(*o);
    rt.SetAnchors(place.anchorMin, place.anchorMax);
    rt.SetPivot(place.pivot);
    rt.SetSizeDelta(place.size);
    rt.SetAnchoredPosition(place.position);
    return o;
}

ui::Image* RoundedImage(SceneObject& o, render::Color color, float cornerScale)
{
    ui::Image* image = o.AddComponent<ui::Image>();
    image->SetTexture(RoundedPicture());
    image->SetType(ui::ImageType::Sliced);
    const float b = RoundedBorder();
    // The same border on all four sides: the corners keep their shape while the middle stretches
    // with the widget.
    image->SetBorder(render::NineSlice{b, b, b, b});
    image->SetBorderScale(cornerScale);
    image->SetColor(color);
    return image;
}

SceneObject* Panel(SceneObject& parent, std::string name, const Place& place, render::Color color)
{
    SceneObject* o = Widget(parent, std::move(name), place);
    RoundedImage(*o, color);
    return o;
}

ui::Text* Label(SceneObject& parent, std::string name, std::string text, TextRole role, const Place& place)
{
    const UiTheme& theme = Theme();
    SceneObject* o = Widget(parent, std::move(name), place);
    ui::Text* label = o->AddComponent<ui::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(theme.SizeFor(role));
    label->SetColor(theme.ColorFor(role));
    label->SetFont(theme.FontFor(role));
    // Body and Muted text may run over several lines; in the other roles a long text stays on one
    // line, where the ellipsis cuts it.
    label->SetWrap(role == TextRole::Body || role == TextRole::Muted);
    label->SetOverflow(ui::TextOverflow::Ellipsis);
    label->SetAlignment(role == TextRole::Title || role == TextRole::Caption ? ui::TextAnchor::MiddleCenter
                                                                             : ui::TextAnchor::UpperLeft);
    if (role == TextRole::Title || role == TextRole::Caption || role == TextRole::Value)
        label->SetShadow(theme.textShadow, glm::vec2(0.0f, -3.0f));
    return label;
}

render::Color ButtonColor(ButtonRole role)
{
    const UiTheme& theme = Theme();
    switch (role)
    {
    case ButtonRole::Primary:
        return theme.primary;
    case ButtonRole::Secondary:
        return theme.secondary;
    case ButtonRole::Positive:
        return theme.positive;
    case ButtonRole::Danger:
        return theme.danger;
    }
    // Reached only with a value outside the enum, since each role returns from the switch.
    return theme.secondary;
}

ui::Button* MakeButton(SceneObject& parent, std::string name, std::string caption, ButtonRole role,
                       const Place& place)
{
    SceneObject* o = Widget(parent, std::move(name), place);
    // The button's own picture is a darker lip that shows under the face: its depth.
    const render::Color color = ButtonColor(role);
    // The lip is 60 % of the face colour with alpha set to 1: (1.0, 0.5, 0.2) becomes (0.6, 0.3,
    // 0.12).
    RoundedImage(*o, render::Color(glm::vec3(color) * 0.6f, 1.0f));
    // The face ends 9 units above the button's bottom edge, and that strip is where the lip stays
    // in view.
    SceneObject* face = Widget(*o, "Face", Place::Fill(0.0f, 0.0f, 0.0f, 9.0f));
    ui::Image* faceImage = RoundedImage(*face, color);
    // The face takes no hits, so a tap on it lands on the outer object, which carries the Button
    // component.
    faceImage->SetRaycastTarget(false);
    ui::Button* button = o->AddComponent<ui::Button>();
    button->SetTargetGraphic(faceImage);
    Label(*face, "Label", std::move(caption), TextRole::Caption, Place::Fill(12.0f));
    return button;
}
ui::Dropdown* MakeDropdown(SceneObject& parent, std::string name, const std::vector<std::string>& options,
                           const Place& place)
{
    const UiTheme& theme = Theme();
    SceneObject* o = Panel(parent, std::move(name), place, theme.row);
    ui::Dropdown* dropdown = o->AddComponent<ui::Dropdown>();
    // The right margin of 80 keeps the option text clear of the arrow, whose 60-wide box with its
    // inset of 16 begins 76 units from the right edge.
    ui::Text* caption = Label(*o, "Caption", "", TextRole::Body, Place::Fill(28.0f, 80.0f, 0.0f, 0.0f));
    // Label wraps Body text and starts it at the top; the field has room for one line at mid
    // height, so both settings are replaced.
    caption->SetWrap(false);
    caption->SetAlignment(ui::TextAnchor::MiddleLeft);
    ui::Text* arrow = Label(*o, "Arrow", "\xE2\x96\xBE", TextRole::Heading, Place::Right({60, 60}, 16));
    arrow->SetAlignment(ui::TextAnchor::MiddleCenter);
    arrow->SetColor(theme.textMuted);
    ui::DropdownStyle& style = dropdown->style;
    style.rowHeight = 84.0f;
    style.fontSize = theme.bodySize;
    style.font = theme.FontFor(TextRole::Body);
    style.listColor = theme.panelInset;
    style.textColor = theme.text;
    style.checkColor = theme.textValue;
    style.highlightColor = render::Color(glm::vec3(theme.header), 0.45f);
    style.listTexture = RoundedPicture();
    // The list takes the same border and corner scale as RoundedImage's default, so its corners
    // match those of the field.
    const float b = RoundedBorder();
    style.listBorder = render::NineSlice{b, b, b, b};
    style.listBorderScale = theme.cornerScale;
    dropdown->SetCaptionText(caption);
    dropdown->AddOptions(options);
    return dropdown;
}
} // namespace zorvo::kit
