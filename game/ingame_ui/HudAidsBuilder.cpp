// The HUD's tool tips, the pin-box tip, the oil-zone button's on/off, the oil-zone overlay's placer
// and the pull-hint arrows (one piece of HudBuilder).

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenComponent.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimation.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/ingame_ui/HudBuilder.h"
#include "game/ingame_ui/HudLook.h"
#include "game/ingame_ui/HudSupport.h"
#include "game/ingame_ui/IngameTooltipMgr.h"
#include "game/ingame_ui/OilZoneOverlay.h"
#include "game/ingame_ui/OnOffButtons.h"
#include "game/ingame_ui/ToolTipCtrl_PinBox.h"
#include "game/ingame_ui/ZorvoUIPlay.h"
#include "game/ingame_ui/ZorvoUIPullArrow.h"

#include <string>

namespace zorvo
{
namespace
{
using kit::Place;
using namespace hudlook;

const render::Color kTipBack = render::Rgba8(0xFFF4D6F2);
const render::Color kTipText = render::Rgba8(0x1C2A57FF);

// A bubble with a text of the string table, under an appear control, hidden.
UIAppearCtrl* Tip(SceneObject& parent, const char* name, int textId, const char* fallback, const Place& place)
{
    SceneObject* bubble = kit::Panel(parent, name, place, kTipBack);
    ui::Text* text =
        kit::Label(*bubble, "Text", hud::Text(textId, fallback), kit::TextRole::Body, Place::Fill(14));
    text->SetColor(kTipText);
    text->SetAlignment(ui::TextAnchor::MiddleCenter);
    text->SetWrap(true);
    text->SetFontSize(28);
    UIAppearCtrl* appear = Appearing(*bubble, 0.2f);
    appear->m_fDelayDeactive = 0.25f;
    bubble->SetActive(false);
    return appear;
}

// The pin-box tip: a bubble over a pointer, bobbing for its clip's length.
void BuildPinBoxTip(IngameTooltipMgr& tips, SceneObject& canvas)
{
    SceneObject* holder = kit::Widget(canvas, "PinBoxTip", Place::Fill());
    auto* ctrl = holder->AddComponent<ToolTipCtrl_PinBox>();
    SceneObject* root = kit::Widget(*holder, "Root", Place::Center({340, 170}));
    SceneObject* bubble = kit::Panel(*root, "Bubble", Place::Top({340, 110}, 0), kTipBack);
    ui::Text* text =
        kit::Label(*bubble, "Text", hud::Text(13017, "Hit a pin box on the lane for bonus points."),
                   kit::TextRole::Body, Place::Fill(12));
    text->SetColor(kTipText);
    text->SetAlignment(ui::TextAnchor::MiddleCenter);
    text->SetWrap(true);
    text->SetFontSize(28);
    Bold(*root, "Pointer", "V", 54, kGold, Place::Bottom({80, 60}, 0));
    auto* anim = root->AddComponent<ui::UIAnimation>();
    ui::AnimationClip bob{"Point", 3.0f, {}, {}};
    for (int i = 0; i < 6; ++i)
        bob.tracks.push_back({ui::AnimatedProperty::LocalPosition, glm::vec4(0, i % 2 ? 14 : 0, 0, 0),
                              glm::vec4(0, i % 2 ? 0 : 14, 0, 0), i * 0.5f, 0.5f, tween::Ease::InOutQuad,
                              "Bubble"});
    anim->AddClip(bob);
    anim->SetDefaultClip("Point");
    root->SetActive(false);
    ctrl->m_objRoot = root;
    ctrl->m_animPinBoxToolTip = anim;
    holder->SetActive(false);
    tips.m_objPinBoxToolTip = holder;
}

// Six chevrons down the lower middle: pull the ball back. Shown by whoever teaches the pull.
void BuildPullArrows(SceneObject& canvas)
{
    SceneObject* column = kit::Widget(canvas, "PullArrow", Place::Bottom({120, 480}, 260));
    auto* arrows = column->AddComponent<ZorvoUIPullArrow>();
    for (int i = 0; i < ZorvoUIPullArrow::kLitArrows; ++i)
    {
        ui::Text* chevron = Bold(*column, ("Arrow" + std::to_string(i + 1)).c_str(), "V", 64,
                                 render::Color(1.0f), Place::Top({120, 80}, static_cast<float>(i) * 80.0f));
        chevron->SetColor(render::Color(1.0f, 1.0f, 1.0f, ZorvoUIPullArrow::kDimAlpha));
        arrows->arrayTween.emplace_back(chevron->GetSceneObject().AddComponent<tween::TweenAlpha>());
        arrows->arrayTween.back().Get()->SetEnabled(false);
    }
    column->SetActive(false);
}
} // namespace

void HudBuilder::BuildAids(ZorvoUIPlay& hud, SceneObject& canvas)
{
    SceneObject* holder = kit::Widget(canvas, "Tips", Place::Fill());
    auto* tips = holder->AddComponent<IngameTooltipMgr>();
    holder->AddComponent<OilZoneOverlay>();
    // Beside the buttons they point at: the oil zone and the ball change at the bottom corners, the
    // glove and shoes beside the consumables above the oil-zone button.
    tips->m_scriptAppear_Oilzone =
        Tip(*holder, "Oilzone", 13013, "Tap the oil-zone button to see this lane's oil pattern.",
            Place{{0, 0}, {0, 0}, {0, 0}, {190, 40}, {380, 150}});
    tips->m_scriptAppear_BowlChange =
        Tip(*holder, "BowlChange", 13020, "You can change balls between throws during a match.",
            Place{{1, 0}, {1, 0}, {1, 0}, {-190, 40}, {380, 150}});
    tips->m_scriptAppear_Glove =
        Tip(*holder, "Glove", 13015, "The glove slows the aiming arrow for one throw.",
            Place{{0, 0}, {0, 0}, {0, 0}, {190, 360}, {380, 150}});
    tips->m_scriptAppear_Shoes =
        Tip(*holder, "Shoes", 13016, "The shoes show the path of your ball for one throw.",
            Place{{0, 0}, {0, 0}, {0, 0}, {190, 200}, {380, 150}});
    BuildPinBoxTip(*tips, canvas);
    BuildPullArrows(canvas);
    if (SceneObject* bottom = hud.rootBottom.Get())
        bottom->AddComponent<OnOffOilzoneButton>()->m_objButton_Oilzone = hud.buttonOilZone;
}
} // namespace zorvo
