/*
 * Builds the widgets of the ball switcher and connects them to their manager and to the display.
 * Build puts an icon on the change button, then adds a dimming backdrop and a panel with one ball
 * list for each of two rolls. The manager receives the widgets and a function that makes ball
 * buttons; the display receives two hooks that initialise and open the panel. Clicks and hooks
 * hold handles, so they do nothing once their target is gone.
 */
#include "game/ingame_ui/BowlSwitcherBuilder.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/ingame_ui/HudLook.h"
#include "game/ingame_ui/UIBowlChangeBtn.h"
#include "game/ingame_ui/UIBowlSelectorCtrl.h"
#include "game/ingame_ui/UIBowlSelectorMgr.h"
#include "game/ingame_ui/ZorvoUIPlay.h"

#include <string>
#include <vector>

namespace zorvo
{
namespace
{
using kit::Place;
using namespace hudlook;

// Panel, cell and grid spacing depend on each other. Three columns take 3 x 190 + 2 x 16 = 602 of
// the 660 width, and two rows take 2 x 210 + 16 = 436, exactly what 600 leaves after the list's
// margins of 140 and 24.
constexpr glm::vec2 kPanelSize{660.0f, 600.0f};
constexpr glm::vec2 kCell{190.0f, 210.0f};

// The listener can outlive its target, so it keeps a handle and looks the target up on each click.
// A raw pointer would dangle after the target is destroyed.
template <class C, class F> void OnClick(ui::Button* button, C* target, F fn)
{
    Handle<C> h(target);
    button->onClick.AddListener(
        [h, fn]
        {
            if (C* c = h.Get())
                fn(*c);
        });
}

// One ball button: the icon on a round plate, the kind on a tinted strip, the in-use mark on top.
UIBowlSelectorCtrl* MakeBallButton(SceneObject& parent)
{
    // Fills the control's fields but leaves the icon without a sprite and the kind without text;
    // those depend on the ball, which is not known here. Button and control share one object.
    SceneObject* o = kit::Panel(parent, "Ball", Place::TopLeft({0, 0}, kCell), render::Rgba8(0x26366BFF));
    auto* button = o->AddComponent<ui::Button>();
    auto* ctrl = o->AddComponent<UIBowlSelectorCtrl>();
    Disc(*o, "Plate", Place::Top({132, 132}, 14), render::Color(1.0f, 1.0f, 1.0f, 0.12f));
    ctrl->m_imgBowlIcon = kit::Widget(*o, "Icon", Place::Top({120, 120}, 20))->AddComponent<ui::Image>();
    SceneObject* strip = kit::Panel(*o, "Type", Place::Bottom({170, 46}, 12), render::Color(1.0f));
    ctrl->m_imgTypeBG = strip->GetComponent<ui::Image>();
    ui::Text* type = Bold(*strip, "Text", "", 26, render::Color(1.0f), Place::Fill());
    ctrl->m_textType = type;
    ctrl->m_arrColor = {render::Rgba8(0x3B82F6FF), render::Rgba8(0xE0464CFF), render::Rgba8(0x2FB36AFF)};
    SceneObject* inUse = kit::Widget(*o, "InUse", Place::Fill());
    // The wash covers the whole button, so it is taken out of raycasts to keep it from catching
    // the button's taps.
    kit::RoundedImage(*kit::Widget(*inUse, "Ring", Place::Fill()),
                      render::Color(kGold.r, kGold.g, kGold.b, 0.22f))
        ->SetRaycastTarget(false);
    SceneObject* tag = kit::Panel(*inUse, "Tag", Place::TopLeft({62, 4}, {124, 36}), kGold);
    Bold(*tag, "Text", "IN USE", 22, render::Rgba8(0x1C2A57FF), Place::Fill());
    // A light gold wash over the ball in play, with its tag on top.
    inUse->SetActive(false);
    ctrl->m_objInUse = inUse;
    OnClick(button, ctrl, [](UIBowlSelectorCtrl& c) { c.OnClick_BowlSelector(); });
    return ctrl;
}

// The background and the ball list of one sequence.
void BuildSequence(UIBowlSelectorMgr& mgr, SceneObject& panel, size_t index, const char* title)
{
    // index must be 0 or 1: it picks the widget names and the slots in the manager's arrays.
    const char* names[] = {"First", "Second"};
    SceneObject* bg = kit::Panel(panel, names[index], Place::Fill(), kCard);
    kit::Label(*bg, "Title", "CHANGE BALL", kit::TextRole::Heading, Place::Top({600, 52}, 26))
        ->SetAlignment(ui::TextAnchor::MiddleCenter);
    ui::Text* which = kit::Label(*bg, "Roll", title, kit::TextRole::Muted, Place::Top({600, 40}, 80));
    which->SetAlignment(ui::TextAnchor::MiddleCenter);
    mgr.m_objBG[index] = bg;
    // The list is a sibling of its background, not a child, so switching one on or off leaves the
    // other as it is. Created later, it is drawn over the background.
    SceneObject* list = kit::Widget(panel, std::string(names[index]) + "List", Place::Fill(24, 24, 140, 24));
    auto* grid = list->AddComponent<ui::GridLayoutGroup>();
    grid->cellSize = kCell;
    grid->spacing = {16, 16};
    grid->constraint = ui::GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->childAlignment = ui::TextAnchor::UpperCenter;
    mgr.m_objBowlList[index] = list;
    // The same object is both the list to show and the parent for its buttons, which lets the grid
    // lay them out.
    mgr.m_instParent[index] = list;
}

} // namespace

// A display without a change button still gets the backdrop, the panel and both hooks; just the
// icon is left out.
UIBowlSelectorMgr* BowlSwitcherBuilder::Build(ZorvoUIPlay& hud, SceneObject& canvas)
{
    // The icon of the change button.
    if (SceneObject* change = hud.buttonBowlChange.Get())
    {
        auto* icon = change->AddComponent<UIBowlChangeBtn>();
        ui::Image* image = kit::Widget(*change, "Icon", Place::Center({96, 96}))->AddComponent<ui::Image>();
        image->SetRaycastTarget(false);
        // The icon starts hidden and the captions are switched off below, so the button shows
        // neither until the icon is activated.
        image->GetSceneObject().SetActive(false);
        icon->m_imgBtnIcon = image;
        // The icon stands for the caption.
        std::vector<ui::Text*> captions;
        change->GetComponentsInChildren(captions, true);
        for (ui::Text* caption : captions)
            caption->GetSceneObject().SetActive(false);
        image->GetSceneObject().SetSiblingIndex(change->GetChildCount());
    }

    // A tap anywhere off the panel closes it.
    SceneObject* back = kit::Widget(canvas, "BowlSelectorBG", Place::Fill());
    // Added to the canvas before the panel, so it lies behind it and the panel's own area stays in
    // front.
    back->AddComponent<ui::Image>()->SetColor(render::Color(0.0f, 0.0f, 0.0f, 0.35f));
    ui::Button* backButton = back->AddComponent<ui::Button>();
    back->SetActive(false);

    // Anchor and pivot are both 1 across and the offset is -28, so the panel covers the strip from
    // 28 to 688 units off the canvas's right edge.
    SceneObject* panel =
        kit::Widget(canvas, "BowlSelector", Place{{1, 0}, {1, 0}, {1, 0}, {-28, 160}, kPanelSize});
    auto* mgr = panel->AddComponent<UIBowlSelectorMgr>();
    mgr->m_buttonBG = back;
    BuildSequence(*mgr, *panel, 0, "FIRST ROLL OF THE FRAME");
    BuildSequence(*mgr, *panel, 1, "NEXT ROLL OF THE FRAME");
    // The appear time and the delay below belong together: 0.25 outlasts 0.2 by 0.05. A longer
    // clip needs a longer delay, or the panel goes off before the clip ends.
    UIAppearCtrl* appear = Appearing(*panel, 0.2f);
    appear->m_fDelayDeactive = 0.25f; // off just after its clip: the lane is in view again at once
    mgr->m_scriptAppearCtrl = appear;
    mgr->makeButton = [](SceneObject& parent) { return MakeBallButton(parent); };
    OnClick(backButton, mgr, [](UIBowlSelectorMgr& m) { m.OnClick_Hide(); });
    panel->SetActive(false);

    Handle<UIBowlSelectorMgr> h(mgr);
    hud.parts.bowlSelectorInitialize = [h]
    {
        if (UIBowlSelectorMgr* m = h.Get())
            m->Initialize();
    };
    hud.parts.bowlChangeOpen = [h]
    {
        if (UIBowlSelectorMgr* m = h.Get())
            m->OnClick_Activate();
    };
    return mgr;
}
} // namespace zorvo
