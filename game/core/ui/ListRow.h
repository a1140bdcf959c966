#pragma once
// Scrolling lists and their rows as every list screen shows them (mail, notices, missions,
// rankings, shop entries): a rounded row with an optional round icon on the left, a title and a
// wrapping detail text in the middle, and an optional slot on the right for a button or an
// amount. A row is as tall as its texts need, never below the theme's row height; the list fits
// its rows and scrolls them. Main thread only.

#include "game/core/ui/ScreenKit.h"

#include <string>

namespace zorvo
{
class SceneObject;
namespace ui
{
class Image;
class ScrollView;
class Text;
} // namespace ui
} // namespace zorvo

namespace zorvo::kit
{
struct ListView
{
    ui::ScrollView* scroll = nullptr;
    SceneObject* content = nullptr; // rows go here (MakeListRow)
};

struct ListRowSpec
{
    std::string title;
    std::string detail;         // empty: none
    bool icon = true;           // a round icon ("Icon")
    float trailingWidth = 0.0f; // canvas units of the right slot ("Trailing"); 0: none
};

struct ListRow
{
    SceneObject* root = nullptr;
    ui::Image* icon = nullptr; // a disc until the caller sets a sprite or picture
    ui::Text* title = nullptr;
    ui::Text* detail = nullptr;
    SceneObject* trailing = nullptr;
};

// A vertical list with a scroll bar, placed in parent.
ListView MakeList(SceneObject& parent, std::string name, const Place& place);
// A row at the end of the list.
ListRow MakeListRow(const ListView& list, std::string name, const ListRowSpec& spec);
} // namespace zorvo::kit
