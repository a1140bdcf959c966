/*
 * Edits one line of UTF-8 by whole code points. Typing and Backspace build a new string and pass
 * it to SetText, which cuts it to the limit, stores it, refreshes the display and tells listeners.
 * A click sets the focus flag and selects the object; OnDeselect clears the flag and sends
 * onEndEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <vector>

namespace zorvo::ui
{
ZORVO_CLASS_INFO(InputField, )

namespace
{
// Splits UTF-8 into code points with their byte spans; malformed bytes count as one character each.
struct CodePoint
{
    uint32_t value;
    size_t begin;
    size_t length;
};

std::vector<CodePoint> Decode(std::string_view s)
{
    std::vector<CodePoint> out;
    size_t i = 0;
    while (i < s.size())
    {
        const auto b = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the length; a stray continuation byte fits no
        // pattern and counts as 1.
        size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        // A sequence cut short by the end of the string is taken as a single byte, so the loop
        // below stays within it.
        if (i + len > s.size())
            len = 1;
        // Masks off the length bits. For C3 A9, 0xC3 & 0x1F is 3, and the next byte makes it (3 <<
        // 6) | 0x29 = 0xE9.
        uint32_t cp = len == 1 ? b : b & (0x7F >> len);
        for (size_t k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back({cp, i, len});
        i += len;
    }
    return out;
}
} // namespace

bool InputField::Accepts(uint32_t cp, bool first) const
{
    if (cp < 0x20 || cp == 0x7F)
        return false; // control characters never enter a one-line field
    switch (m_contentType)
    {
    case InputContentType::Standard:
        return true;
    case InputContentType::IntegerNumber:
        return (cp >= '0' && cp <= '9') || (first && cp == '-');
    case InputContentType::Alphanumeric:
        return (cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    }
    return false;
}

void InputField::SetText(std::string text)
{
    const std::vector<CodePoint> cps = Decode(text);
    // Cuts at the byte where the first surplus character begins, so no character is split.
    if (m_characterLimit > 0 && cps.size() > static_cast<size_t>(m_characterLimit))
        text.resize(cps[static_cast<size_t>(m_characterLimit)].begin);
    if (text == m_text)
        return;
    m_text = std::move(text);
    Show();
    onValueChanged.Invoke(m_text);
}

void InputField::SetCharacterLimit(int limit)
{
    m_characterLimit = limit < 0 ? 0 : limit;
    // Cuts the present text again; listeners hear of it only if that shortened it.
    SetText(m_text);
}

void InputField::SetTextComponent(Text* text)
{
    m_textComponent = text;
    Show();
}

void InputField::SetPlaceholder(SceneObject* placeholder)
{
    m_placeholder = placeholder;
    Show();
}

void InputField::Show()
{
    if (Text* t = m_textComponent.Get())
        t->SetText(m_text);
    if (SceneObject* p = m_placeholder.Get(); p && p->ActiveSelf() != m_text.empty())
        p->SetActive(m_text.empty());
}

void InputField::AppendText(std::string_view typed)
{
    if (!m_focused)
        return;
    // Whatever the source (typing, a paste), no control character or broken sequence gets in.
    const std::string clean = input::CleanTypedText(typed);
    const std::string_view utf8 = clean;
    std::string next = m_text;
    size_t count = Decode(m_text).size();
    for (const CodePoint& cp : Decode(utf8))
    {
        if (m_characterLimit > 0 && count >= static_cast<size_t>(m_characterLimit))
            break;
        // Skipped characters do not use up the limit. The minus passes only while next is empty,
        // so typing "4-2" into an empty integer field gives "42".
        if (!Accepts(cp.value, next.empty()))
            continue;
        next.append(utf8.substr(cp.begin, cp.length));
        ++count;
    }
    SetText(std::move(next));
}

void InputField::Backspace()
{
    if (!m_focused || m_text.empty())
        return;
    const std::vector<CodePoint> cps = Decode(m_text);
    SetText(m_text.substr(0, cps.back().begin));
}

void InputField::Submit()
{
    if (UiSystem* ui = UiSystem::Current(); ui && ui->GetSelected() == &GetSceneObject())
        ui->SetSelected(nullptr); // ends the edit through OnDeselect
    else
        OnDeselect();
}

void InputField::OnPointerClick(PointerEventData&)
{
    if (!IsInteractable() || m_focused)
        return;
    // Set before selecting, so code run by SetSelected already sees the field as focused.
    m_focused = true;
    if (UiSystem* ui = UiSystem::Current())
        ui->SetSelected(&GetSceneObject());
}

void InputField::OnDeselect()
{
    if (!m_focused)
        return;
    // Cleared before the event, so a listener that calls Submit does not end the edit twice.
    m_focused = false;
    onEndEdit.Invoke(m_text);
}
} // namespace zorvo::ui
