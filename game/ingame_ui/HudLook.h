#pragma once
// The heads-up display's own look on top of the kit's theme: the colours of my side and the rival's,
// the banner text styles and the clips of the appearing parts. Used by the HUD builders only. Main
// thread only.

#include "engine/render/RenderTypes.h"
#include "game/core/ui/ScreenKit.h"

#include <glm/vec2.hpp>
#include <string>

namespace zorvo
{
class SceneObject;
class UIAppearCtrl;
namespace ui
{
class Image;
class Text;
} // namespace ui

namespace hudlook
{
inline const render::Color kMine = render::Rgba8(0x3B82F6FF);
inline const render::Color kRival = render::Rgba8(0xEF4444FF);
inline const render::Color kGold = render::Rgba8(0xFFD24AFF);
inline const render::Color kCard = render::Color(0.08f, 0.11f, 0.24f, 0.82f);
inline const render::Color kRibbon = render::Color(0.07f, 0.10f, 0.22f, 0.88f);
inline const render::Color kOutline = render::Color(0.0f, 0.0f, 0.0f, 0.75f);

// A bold label with a dark outline, centred (banner art).
ui::Text* Bold(SceneObject& parent, const char* name, const std::string& text, int size, render::Color color,
               const kit::Place& place);
// A plain widget (an art root) holding nothing else yet.
SceneObject* Group(SceneObject& parent, const char* name, const kit::Place& place);
// The fade-and-pop clips ("Appear", "DisAppear", none played on enable) and an appear control on o.
UIAppearCtrl* Appearing(SceneObject& o, float seconds = 0.25f);
// A round picture: a disc-clipped image of size under parent.
ui::Image* RoundPicture(SceneObject& parent, const char* name, const kit::Place& place);
// A disc image of colour.
ui::Image* Disc(SceneObject& parent, const char* name, const kit::Place& place, render::Color color);
// Everything drawn under root lets pointer presses through, except buttons.
void PassThrough(SceneObject& root);
} // namespace hudlook
} // namespace zorvo
