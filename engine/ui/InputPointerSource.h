#pragma once
// Feeds the engine's input (touches, mouse hover and wheel, typed and pasted text, Backspace with its
// key repeat, and Return) into the UI system, and
// switches the platform's text input on while a text field has focus. Touch phases map to pointer
// phases: Began -> Down, Moved -> Move, Ended -> Up, Canceled -> Cancel (Stationary sends nothing).

#include "engine/ui/UiSystem.h"

namespace zorvo::input
{
class Input;
}

namespace zorvo::ui
{
class InputPointerSource final : public PointerSource
{
public:
    // Not owned; must outlive this source.
    explicit InputPointerSource(input::Input& input) : m_input(input) {}

    void Poll(UiSystem& ui) override;
    void OnTextInputChanged(bool active) override;

private:
    input::Input& m_input;
};
} // namespace zorvo::ui
