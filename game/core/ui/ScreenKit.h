#pragma once
// The screen-builder kit: the few calls every screen and popup is made of, so that screens stay
// short and share spacing, colours, fonts and shapes (UiTheme.h). A screen's build function reads
// like its layout:
//
//   SceneObject* panel = kit::Panel(parent, "Stats", kit::Place::Fill(40), kit::Theme().panel);
//   kit::Label(*panel, "Title", "RECORDS", kit::TextRole::Heading, kit::Place::Top({600, 60}, 30));
//   kit::MakeButton(*panel, "OK", "OK", kit::ButtonRole::Primary, kit::Place::Bottom({300, 104}, 30));
//
// Popups (PopupFrame.h) and list rows (ListRow.h) are built from these. Everything made here is an
// ordinary widget that a test finds by name. Main thread only.

#include "game/core/ui/UiTheme.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace zorvo
{
class SceneObject;
namespace ui
{
class Button;
class Dropdown;
class Image;
class Text;
} // namespace ui
} // namespace zorvo

namespace zorvo::kit
{
// Where a widget goes in its parent: anchors, pivot, position from the anchor point and size
// (canvas units, y up; a stretched axis takes size as the margin sum, negative, as rect
// transforms do).
struct Place
{
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};

    // Centred, moved by offset.
    static Place Center(glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f));
    // Centred across, its top fromTop below the parent's top (bottom: fromBottom above its bottom).
    static Place Top(glm::vec2 size, float fromTop);
    static Place Bottom(glm::vec2 size, float fromBottom);
    // Its top-left corner at (x, yDown) from the parent's top-left corner.
    static Place TopLeft(glm::vec2 topLeft, glm::vec2 size);
    // Left or right edge middle, inset from that edge.
    static Place Left(glm::vec2 size, float inset);
    static Place Right(glm::vec2 size, float inset);
    // The whole parent less a margin on every side (or each side given).
    static Place Fill(float margin = 0.0f);
    static Place Fill(float left, float right, float top, float bottom);
};

enum class ButtonRole
{
    Primary,   // the main action: warm and bright
    Secondary, // cancel, back, other choices
    Positive,  // receive, buy
    Danger,    // delete, leave
};

// A plain widget placed in parent.
SceneObject* Widget(SceneObject& parent, std::string name, const Place& place);
// A widget with a rounded panel picture in color (raycast target: it blocks what lies behind).
SceneObject* Panel(SceneObject& parent, std::string name, const Place& place, render::Color color);
// Gives o a rounded panel picture (nine-sliced at the theme's corner size).
ui::Image* RoundedImage(SceneObject& o, render::Color color, float cornerScale = Theme().cornerScale);
// A label in the role's font, size and colour; titles and captions get a soft shadow. It does not
// take pointer hits. Long texts end in an ellipsis unless they wrap.
ui::Text* Label(SceneObject& parent, std::string name, std::string text, TextRole role, const Place& place);
// A rounded button with a caption ("Face/Label"); its onClick is the caller's.
ui::Button* MakeButton(SceneObject& parent, std::string name, std::string caption, ButtonRole role,
                       const Place& place);
render::Color ButtonColor(ButtonRole role);
// A drop-down in the theme's look: a rounded field with the chosen option ("Caption") and an
// arrow, opening a rounded list of the options in the body text style.
ui::Dropdown* MakeDropdown(SceneObject& parent, std::string name, const std::vector<std::string>& options,
                           const Place& place);
} // namespace zorvo::kit
