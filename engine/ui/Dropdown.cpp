/*
 * Keeps a list of options with one chosen index, and builds the opened list from ordinary widgets
 * each time it is shown. A click toggles between Show and Hide; Show puts a full-canvas blocker
 * and then the list under the root canvas, and their button callbacks lead back to Hide and
 * SetValue. A live list handle is what counts as expanded. The opened widgets are not children of
 * the dropdown, so disabling or destroying it has to hide them explicitly.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLookup.h"

#include <algorithm>

namespace zorvo::ui
{
ZORVO_CLASS_INFO(Dropdown, )

namespace
{
SceneObject* RootCanvasObject(SceneObject& o)
{
    SceneObject* root = nullptr;
    // Walks to the very top without stopping at a match, so the outermost root canvas wins. The
    // result is null when there is none, and Show then does nothing.
    for (SceneObject* p = &o; p; p = p->GetParent())
        if (const Canvas* c = FindUi<Canvas>(*p); c && c->IsRootCanvas())
            root = p;
    return root;
}

// Anchors at the canvas's bottom-left, top-left pivot, at a canvas point.
void PlaceTopLeft(RectTransform& rt, glm::vec2 topLeft, glm::vec2 size)
{
    rt.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rt.SetPivot(glm::vec2(0.0f, 1.0f));
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(topLeft);
}
} // namespace

void Dropdown::SetOptions(std::vector<DropdownOption> options)
{
    m_options = std::move(options);
    // Fits the old index to the new options without an event: value 4 with three options left
    // becomes 2.
    SetValue(m_value, false);
    RefreshCaption();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts)
{
    for (const std::string& t : texts)
        m_options.push_back(DropdownOption{t});
    RefreshCaption();
}

void Dropdown::ClearOptions()
{
    m_options.clear();
    m_value = 0;
    RefreshCaption();
}

void Dropdown::SetValue(int index, bool notify)
{
    // The empty case is split off because std::clamp needs its upper bound, here -1, to be no
    // lower than 0.
    const int clamped = m_options.empty() ? 0 : std::clamp(index, 0, int(m_options.size()) - 1);
    const bool changed = clamped != m_value;
    // Stored before the event, so a listener that calls GetValue reads the new index.
    m_value = clamped;
    RefreshCaption();
    if (changed && notify)
        onValueChanged.Invoke(m_value);
}

void Dropdown::SetCaptionText(Text* caption)
{
    m_caption = caption;
    RefreshCaption();
}

void Dropdown::RefreshCaption()
{
    if (Text* t = m_caption.Get())
        t->SetText(m_options.empty() ? std::string() : m_options[size_t(m_value)].text);
}

void Dropdown::OnPointerClick(PointerEventData&)
{
    if (!IsInteractable())
        return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Show()
{
    if (IsExpanded() || m_options.empty())
        return;
    SceneObject* root = RootCanvasObject(GetSceneObject());
    const RectTransform* own = GetSceneObject().GetComponent<RectTransform>();
    if (!root || !own)
        return;
    const Canvas* canvas = FindUi<Canvas>(*root);
    const glm::vec2 canvasSize = canvas->GetCanvasSize();
    const Rect at = own->GetCanvasRect();

    // The callbacks hold a handle and look it up when clicked, so they do nothing once the
    // dropdown is gone.
    Handle<Dropdown> self(this);
    SceneObject* blocker = CreateWidget("Blocker", root);
    RectOf(*blocker).Stretch();
    // Image::Draw skips a colour without alpha, yet the image remains a raycast target and so
    // still takes the outside click.
    blocker->AddComponent<Image>()->SetColor(render::Color(0.0f));
    blocker->AddComponent<Button>()->onClick.AddListener(
        [self]
        {
            if (Dropdown* d = self.Get())
                d->Hide();
        });
    m_blocker = blocker;

    const int rows = int(m_options.size());
    const int visible = std::clamp(style.maxVisibleRows, 1, rows);
    const float pad = 8.0f;
    // With the default style and 8 options, 5 rows show and the height is 5 * 64 + 2 * 8 = 336
    // units.
    const glm::vec2 size(at.Width(), float(visible) * style.rowHeight + 2.0f * pad);
    // Below the dropdown when it fits, else above it.
    const bool below = at.min.y - size.y >= 0.0f || at.max.y + size.y > canvasSize.y;
    // y grows upward: a list below hangs from the dropdown's lower edge, one above stands on its
    // upper edge. When neither side has room, the test above chooses below.
    const glm::vec2 topLeft(at.min.x, below ? at.min.y : at.max.y + size.y);

    SceneObject* list = CreateWidget("Dropdown List", root);
    PlaceTopLeft(RectOf(*list), topLeft, size);
    Image* back = list->AddComponent<Image>();
    back->SetColor(style.listColor);
    if (style.listTexture)
    {
        back->SetTexture(style.listTexture);
        back->SetType(ImageType::Sliced);
        back->SetBorder(style.listBorder);
        back->SetBorderScale(style.listBorderScale);
    }
    m_list = list;

    SceneObject* holder = list;
    if (rows > visible)
    {
        ScrollView* scroll =
            CreateScrollView("Scroll", list, size - glm::vec2(2.0f * pad), float(rows) * style.rowHeight);
        scroll->movementType = MovementType::Clamped;
        // Show the chosen row: scrolled so it sits in the visible window.
        const float first = float(std::clamp(m_value - visible + 1, 0, rows - visible));
        // Puts the chosen row last in the window where possible. With 8 rows, 5 visible and value
        // 6, first is clamp(2, 0, 3) = 2, so rows 2 to 6 show and the content moves up 2 * 64 =
        // 128 units.
        scroll->GetContent()->SetAnchoredPosition(glm::vec2(0.0f, first * style.rowHeight));
        holder = &scroll->GetContent()->GetSceneObject();
    }
    for (int i = 0; i < rows; ++i)
    {
        SceneObject* row = CreateWidget("Item " + std::to_string(i), holder);
        RectTransform& r = RectOf(*row);
        r.SetAnchors(glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f));
        r.SetPivot(glm::vec2(0.5f, 1.0f));
        // The anchors span the parent's width, so x is a difference from it: -16 leaves 8 units at
        // each side. Rows in a scroll view use 0, because the view itself was already made
        // narrower by the padding.
        r.SetSizeDelta(glm::vec2(holder == list ? -2.0f * pad : 0.0f, style.rowHeight));
        r.SetAnchoredPosition(glm::vec2(0.0f, -(holder == list ? pad : 0.0f) - float(i) * style.rowHeight));
        // The row shows its highlight colour only while hovered or pressed.
        row->AddComponent<Image>()->SetColor(style.highlightColor);
        Button* button = row->AddComponent<Button>();
        // These multiply the image's own colour: zero alpha hides it at rest, white shows
        // highlightColor unchanged.
        button->colors.normal = render::Color(1.0f, 1.0f, 1.0f, 0.0f);
        button->colors.highlighted = render::Color(1.0f);
        button->colors.pressed = render::Color(1.0f);
        button->onClick.AddListener(
            [self, i]
            {
                if (Dropdown* d = self.Get())
                {
                    // Closes first, so onValueChanged listeners already see the dropdown
                    // collapsed.
                    d->Hide();
                    d->SetValue(i);
                }
            });

        SceneObject* label = CreateWidget("Item Label", row);
        RectTransform& lr = RectOf(*label);
        lr.Stretch();
        // With a centred pivot, 80 units less width and a shift of 16 to the left leave 24 free on
        // the left and 56 on the right, which is the checkmark's 40 plus its margin of 16.
        lr.SetSizeDelta(glm::vec2(-80.0f, 0.0f));
        lr.SetAnchoredPosition(glm::vec2(-16.0f, 0.0f));
        Text* text = label->AddComponent<Text>();
        text->SetText(m_options[size_t(i)].text);
        text->SetFontSize(style.fontSize);
        text->SetColor(style.textColor);
        text->SetAlignment(TextAnchor::MiddleLeft);
        text->SetWrap(false);
        if (!style.font.empty())
            text->SetFont(style.font);

        if (i == m_value)
        {
            SceneObject* check = CreateWidget("Item Checkmark", row, glm::vec2(40.0f, style.rowHeight));
            RectTransform& cr = RectOf(*check);
            cr.SetAnchors(glm::vec2(1.0f, 0.5f), glm::vec2(1.0f, 0.5f));
            cr.SetPivot(glm::vec2(1.0f, 0.5f));
            cr.SetAnchoredPosition(glm::vec2(-16.0f, 0.0f));
            Text* mark = check->AddComponent<Text>();
            mark->SetText("\xE2\x9C\x93"); // check mark
            mark->SetFontSize(style.fontSize);
            mark->SetColor(style.checkColor);
            mark->SetAlignment(TextAnchor::MiddleCenter);
            mark->SetWrap(false);
        }
    }
}

void Dropdown::Hide()
{
    if (SceneObject* list = m_list.Get())
        SceneObject::Destroy(list);
    if (SceneObject* blocker = m_blocker.Get())
        SceneObject::Destroy(blocker);
    // With both handles cleared, a further Hide, such as OnDestroy after OnDisable, finds nothing
    // to destroy.
    m_list.Reset();
    m_blocker.Reset();
}

void Dropdown::OnDisable()
{
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnDestroy()
{
    Hide();
}
} // namespace zorvo::ui
