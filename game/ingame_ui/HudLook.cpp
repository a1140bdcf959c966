#include "game/ingame_ui/HudLook.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimation.h"
#include "game/core/ui/appear/UIAppearCtrl.h"

#include <vector>

namespace zorvo::hudlook
{
ui::Text* Bold(SceneObject& parent, const char* name, const std::string& text, int size, render::Color color,
               const kit::Place& place)
{
    ui::Text* t = kit::Label(parent, name, text, kit::TextRole::Title, place);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetFont(kit::Theme().BoldFont());
    t->SetAlignment(ui::TextAnchor::MiddleCenter);
    t->SetWrap(false);
    t->SetOverflow(ui::TextOverflow::Overflow);
    t->ClearEffects();
    t->SetOutline(kOutline, size >= 80 ? 5.0f : 3.0f);
    return t;
}

SceneObject* Group(SceneObject& parent, const char* name, const kit::Place& place)
{
    return kit::Widget(parent, name, place);
}

UIAppearCtrl* Appearing(SceneObject& o, float seconds)
{
    auto* anim = o.AddComponent<ui::UIAnimation>();
    ui::AddAppearClips(*anim, seconds);
    anim->SetDefaultClip("");
    return o.AddComponent<UIAppearCtrl>();
}

ui::Image* RoundPicture(SceneObject& parent, const char* name, const kit::Place& place)
{
    SceneObject* clip = kit::Widget(parent, name, place);
    ui::Image* back = clip->AddComponent<ui::Image>();
    back->SetTexture(kit::DiscPicture());
    back->SetColor(render::Color(0.2f, 0.25f, 0.4f, 1.0f));
    auto* mask = clip->AddComponent<ui::Mask>();
    mask->SetShape(ui::MaskShape::Ellipse);
    SceneObject* face = kit::Widget(*clip, "Face", kit::Place::Fill());
    return face->AddComponent<ui::Image>();
}

ui::Image* Disc(SceneObject& parent, const char* name, const kit::Place& place, render::Color color)
{
    SceneObject* o = kit::Widget(parent, name, place);
    ui::Image* disc = o->AddComponent<ui::Image>();
    disc->SetTexture(kit::DiscPicture());
    disc->SetColor(color);
    return disc;
}

void PassThrough(SceneObject& root)
{
    std::vector<ui::Graphic*> graphics;
    root.GetComponentsInChildren(graphics, true);
    for (ui::Graphic* g : graphics)
        g->SetRaycastTarget(false);
    std::vector<ui::Button*> buttons;
    root.GetComponentsInChildren(buttons, true);
    for (ui::Button* b : buttons)
    {
        std::vector<ui::Graphic*> own;
        b->GetSceneObject().GetComponentsInChildren(own, true);
        for (ui::Graphic* g : own)
            if (dynamic_cast<ui::Text*>(g) == nullptr)
                g->SetRaycastTarget(true);
    }
}
} // namespace zorvo::hudlook
