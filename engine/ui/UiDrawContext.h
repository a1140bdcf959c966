#pragma once
// What a graphic needs to record itself into the 2D draw list.

#include "engine/render/DrawList2D.h"

#include <functional>
#include <memory>
#include <string>

namespace zorvo::render
{
class TextCache;
class Image;
} // namespace zorvo::render

namespace zorvo::ui
{
// Finds the picture for a sprite path (cached by whoever supplies it); null: draw the colour only.
using SpriteResolver = std::function<std::shared_ptr<const render::Image>(const std::string& path)>;

struct UiDrawContext
{
    render::DrawList2D& list;
    render::TextCache* text = nullptr; // null: texts are skipped (headless)
    SpriteResolver sprites;            // may be empty
    float opacity = 1.0f;              // canvas groups above, already multiplied in by the list too
};

// Where one graphic goes: its rect in draw-list pixels (y down) and how many pixels one canvas
// unit is. For a turned widget the draw pass pushes the turn on the list and the rect is in that
// turned space.
struct DrawRect
{
    render::RectF pixels;
    float pixelsPerUnit = 1.0f;
};
} // namespace zorvo::ui
