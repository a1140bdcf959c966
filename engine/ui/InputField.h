#pragma once
// A one-line text entry. A click focuses it (the UI system selects it and switches the platform's
// text input on); typed UTF-8 is appended up to the character limit (counted in characters, 0 for
// none), Backspace removes the last character, Return ends the edit, and so does a click anywhere
// else. onValueChanged gets every change, onEndEdit the final text. The text shows in the text
// component, the placeholder while the text is empty. Main thread only.

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <string>
#include <string_view>

namespace zorvo
{
class SceneObject;
}

namespace zorvo::ui
{
class Text;

enum class InputContentType
{
    Standard,
    IntegerNumber, // digits and a leading minus
    Alphanumeric,  // ASCII letters and digits
};

class InputField : public Selectable, public PointerClickHandler, public DeselectHandler
{
    ZORVO_CLASS(InputField, Selectable)
public:
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& GetText() const { return m_text; }
    // Sets the text (cut to the limit) and tells onValueChanged when it changed.
    void SetText(std::string text);
    int GetCharacterLimit() const { return m_characterLimit; }
    void SetCharacterLimit(int limit);
    InputContentType GetContentType() const { return m_contentType; }
    void SetContentType(InputContentType t) { m_contentType = t; }
    void SetTextComponent(Text* text);
    void SetPlaceholder(SceneObject* placeholder);
    bool IsFocused() const { return m_focused; }

    // Editing, as the UI system forwards typing to the focused field.
    void AppendText(std::string_view utf8);
    void Backspace();
    void Submit();

    void OnPointerClick(PointerEventData& e) override;
    void OnDeselect() override;

private:
    void Show();
    bool Accepts(uint32_t codePoint, bool first) const;

    std::string m_text;
    int m_characterLimit = 0;
    InputContentType m_contentType = InputContentType::Standard;
    bool m_focused = false;
    Handle<Text> m_textComponent;
    Handle<SceneObject> m_placeholder;
};
} // namespace zorvo::ui
