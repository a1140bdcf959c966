#pragma once
// The popup frame every popup of the game is built on: a rounded panel with a soft shadow, a title
// band with an optional round close button, a body for the popup's content and a footer that
// centres its buttons in a row. The popup's root carries the "Appear" and "DisAppear" clips
// (Appear plays when it is shown) so the popup manager can play the hiding clip and wait for its
// length. The dim background behind a popup is a separate object, placed just before the popup
// among its siblings, that fades in when added and out when removed. Main thread only.

#include "game/core/ui/ScreenKit.h"

#include <glm/vec2.hpp>

#include <string>

namespace zorvo
{
class SceneObject;
namespace ui
{
class Button;
class Text;
class UIAnimation;
} // namespace ui
} // namespace zorvo

namespace zorvo::kit
{
struct PopupFrame
{
    SceneObject* root = nullptr; // centred in its parent; holds the clips
    ui::UIAnimation* animation = nullptr;
    ui::Text* title = nullptr;
    SceneObject* body = nullptr;       // between the title band and the footer
    SceneObject* footer = nullptr;     // a centred row: AddFooterButton
    ui::Button* closeButton = nullptr; // null without one
};

// A popup of size canvas units, centred in parent, appearing at once.
PopupFrame MakePopupFrame(SceneObject& parent, std::string name, glm::vec2 size, std::string title,
                          bool closeButton = true);
// A button in the footer row, width canvas units wide.
ui::Button* AddFooterButton(PopupFrame& popup, std::string name, std::string caption, ButtonRole role,
                            float width = 320.0f);

// Seconds the dim background takes to fade in and out.
constexpr float kDimFadeIn = 0.4f;
constexpr float kDimFadeOut = 0.2f;
// The dimming background of popup: an object named "PopupBackground" filling popup's parent, just
// before popup among its siblings, showing a 1 x 1 picture of color; it fades in over kDimFadeIn
// seconds and takes every pointer press that misses the popup.
SceneObject* AddDimBackground(SceneObject& popup, render::Color color = Theme().dim);
// Fades the background out over kDimFadeOut seconds (it is destroyed with its popup).
void FadeOutDimBackground(SceneObject& background);
} // namespace zorvo::kit
