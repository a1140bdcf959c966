/*
 * Builds a scroll view whose content column stacks rows and grows with them, and rows that take
 * their height from their texts. A row's layout group places the title and detail, while the icon
 * and trailing slot opt out of it and sit at the row's edges, in room kept free by its padding.
 * MakeList comes first, because rows are added under the content it returns.
 */
#include "game/core/ui/ListRow.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"

namespace zorvo::kit
{
namespace
{
constexpr float kIconSize = 96.0f;
constexpr float kScrollbarWidth = 12.0f;

// Makes a widget that its parent's layout group skips, so its own placement holds. Without the
// flag the icon and trailing slot would be stacked in the column with the texts.
SceneObject* OutsideLayout(SceneObject& parent, std::string name, const Place& place)
{
    SceneObject* o = Widget(parent, std::move(name), place);
    o->AddComponent<ui::LayoutElement>()->ignoreLayout = true;
    return o;
}
} // namespace

ListView MakeList(SceneObject& parent, std::string name, const Place& place)
{
    const UiTheme& theme = Theme();
    ListView list;
    list.scroll = ui::CreateScrollView(std::move(name), &parent, place.size, 0.0f);
    // The scroll view was created from a size alone, so the anchors, pivot and position of place
    // are applied here.
    ui::RectTransform& rt = ui::RectOf(list.scroll->GetSceneObject());
    rt.SetAnchors(place.anchorMin, place.anchorMax);
    rt.SetPivot(place.pivot);
    rt.SetSizeDelta(place.size);
    rt.SetAnchoredPosition(place.position);
    list.scroll->movementType = ui::MovementType::Elastic;
    list.content = &list.scroll->GetContent()->GetSceneObject();
    auto* column = list.content->AddComponent<ui::VerticalLayoutGroup>();
    column->spacing = theme.gap * 0.6f;
    // The right padding keeps rows clear of the scroll bar: with a gap of 20 it is 12 + 12 = 24
    // units.
    column->padding = ui::Padding{0.0f, kScrollbarWidth + theme.gap * 0.6f, 0.0f, 0.0f};
    column->controlChildWidth = true;
    column->controlChildHeight = true;
    column->fitContentHeight = true;
    ui::Scrollbar* bar = ui::AddVerticalScrollbar(*list.scroll, kScrollbarWidth);
    bar->GetSceneObject().GetComponent<ui::Image>()->SetColor(render::Color(0.0f, 0.0f, 0.0f, 0.2f));
    bar->GetSceneObject().Find("Handle")->GetComponent<ui::Image>()->SetColor(
        render::Color(glm::vec3(theme.textMuted), 0.7f));
    return list;
}

ListRow MakeListRow(const ListView& list, std::string name, const ListRowSpec& spec)
{
    const UiTheme& theme = Theme();
    ListRow row;
    // The width of 100 is only a starting value, as the list's column controls the width of its
    // children.
    row.root = Widget(*list.content, std::move(name), Place::Center(glm::vec2(100.0f, theme.rowMinHeight)));
    RoundedImage(*row.root, theme.row, 1.0f);
    // With padding 40 and gap 20 the texts start at 28 + 96 + 20 = 144 beside an icon, or at 28
    // without one. The right side follows the same sum with the trailing width.
    const float left = theme.padding * 0.7f + (spec.icon ? kIconSize + theme.gap : 0.0f);
    const float right =
        theme.padding * 0.7f + (spec.trailingWidth > 0.0f ? spec.trailingWidth + theme.gap : 0.0f);
    auto* texts = row.root->AddComponent<ui::VerticalLayoutGroup>();
    texts->padding = ui::Padding{left, right, 24.0f, 24.0f};
    texts->spacing = 6.0f;
    texts->controlChildWidth = true;
    texts->controlChildHeight = true;
    texts->fitContentHeight = true;
    texts->childAlignment = ui::TextAnchor::MiddleLeft;
    row.root->AddComponent<ui::LayoutElement>()->minSize = glm::vec2(-1.0f, theme.rowMinHeight);

    row.title = Label(*row.root, "Title", spec.title, TextRole::Heading, Place::Center(glm::vec2(100.0f)));
    row.title->SetWrap(false);
    if (!spec.detail.empty())
        row.detail =
            Label(*row.root, "Detail", spec.detail, TextRole::Muted, Place::Center(glm::vec2(100.0f)));
    // Without an icon row.icon stays null, just as detail and trailing do when they are not asked
    // for, so callers check before using them.
    if (spec.icon)
    {
        SceneObject* icon =
            OutsideLayout(*row.root, "Icon", Place::Left(glm::vec2(kIconSize), theme.padding * 0.7f));
        row.icon = icon->AddComponent<ui::Image>();
        row.icon->SetTexture(DiscPicture());
        row.icon->SetColor(theme.panelInset);
        row.icon->SetRaycastTarget(false);
    }
    if (spec.trailingWidth > 0.0f)
        row.trailing =
            OutsideLayout(*row.root, "Trailing",
                          Place::Right(glm::vec2(spec.trailingWidth, kIconSize), theme.padding * 0.7f));
    return row;
}
} // namespace zorvo::kit
