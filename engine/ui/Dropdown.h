#pragma once
// A drop-down: a button showing the chosen option that, when clicked, opens a list of every option
// below itself (above it when the canvas has no room below). Clicking a row chooses it, closes the
// list and calls onValueChanged with its index; clicking anywhere outside the list closes it
// without a change. More rows than maxVisibleRows scroll. The list lives under the dropdown's root
// canvas, on top of its siblings, with a transparent blocker behind it that takes the outside
// click. The caption text (optional) shows the chosen option's text. Main thread only.

#include "engine/core/Object.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace zorvo
{
class SceneObject;
}

namespace zorvo::ui
{
class Text;

struct DropdownOption
{
    std::string text;
};

// How the opened list looks; sizes are canvas units.
struct DropdownStyle
{
    float rowHeight = 64.0f;
    int maxVisibleRows = 5;
    int fontSize = 30;
    std::string font; // empty: the default font
    render::Color listColor{0.12f, 0.14f, 0.22f, 1.0f};
    render::Color highlightColor{1.0f, 1.0f, 1.0f, 0.12f};
    render::Color textColor{1.0f};
    render::Color checkColor{1.0f, 0.78f, 0.25f, 1.0f};
    std::shared_ptr<const render::Image> listTexture; // null: a plain rectangle
    render::NineSlice listBorder;
    float listBorderScale = 1.0f;
};

class Dropdown : public Selectable, public PointerClickHandler
{
    ZORVO_CLASS(Dropdown, Selectable)
public:
    UiEvent<int> onValueChanged;
    DropdownStyle style;

    void SetOptions(std::vector<DropdownOption> options);
    void AddOptions(const std::vector<std::string>& texts);
    const std::vector<DropdownOption>& GetOptions() const { return m_options; }
    void ClearOptions();
    int GetValue() const { return m_value; }
    // Clamped to the options; notify calls onValueChanged when the value changed.
    void SetValue(int index, bool notify = true);
    void SetCaptionText(Text* caption);

    void Show();
    void Hide();
    bool IsExpanded() const { return m_list.IsAlive(); }
    // The opened list (its rows are named "Item 0", "Item 1", ...), or null.
    SceneObject* GetList() const { return m_list.Get(); }

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RefreshCaption();

    std::vector<DropdownOption> m_options;
    int m_value = 0;
    Handle<Text> m_caption;
    Handle<SceneObject> m_list;
    Handle<SceneObject> m_blocker;
};
} // namespace zorvo::ui
