/*
 * Builds the stage screen in code: a carousel with heading, star total, arrows and lower buttons,
 * and on demand one card per stage. Build creates the frame and gives UIChannelMgr a function that
 * calls BuildStageCard, so cards are made when the carousel asks for them. The builders lay out
 * widgets and hand pointers to the controllers UIChannelCtrl, UIOilzoneDetailCtrl and
 * UIChannelMgr, which fill in the contents. Roots are kept inactive while they are wired, so a
 * controller finds its fields set when it wakes.
 */
#include "game/lobby/channel/ChannelScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimation.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/ScreenKit.h"
#include "game/core/ui/UiPictures.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/lobby/channel/SwipeMgr.h"
#include "game/lobby/channel/UIChannelCtrl.h"
#include "game/lobby/channel/UIChannelMgr.h"
#include "game/lobby/channel/UIOilzoneDetailCtrl.h"

#include <string>
#include <vector>

namespace zorvo
{
namespace
{
using kit::Place;
using kit::TextRole;

// Claims the drags that start on the cards, so that a drag which ends on a button does not press it.
class CarouselDragArea : public Component, public ui::DragHandler
{
    ZORVO_CLASS(CarouselDragArea, Component)

public:
    // Empty on purpose: having the handler is enough to claim the drag, and moving the cards is
    // not this component's work.
    void OnBeginDrag(ui::PointerEventData&) override {}
    void OnDrag(ui::PointerEventData&) override {}
    void OnEndDrag(ui::PointerEventData&) override {}
};
} // namespace
// The unnamed namespace is closed before this line and reopened after it, so the macro stands at
// zorvo scope, where the class name is still visible.
ZORVO_CLASS_INFO(CarouselDragArea)

namespace
{
// Sprite names are appended directly, as in kKit + "Star", so any separator has to be part of the
// folder constant.
const std::string kKit = kit::UiPictures::KitFolder;

ui::Text* Centred(ui::Text* t)
{
    t->SetAlignment(ui::TextAnchor::MiddleCenter);
    return t;
}

// Pictures lie on top of cards and buttons, so they are taken out of hit testing; otherwise an
// icon would swallow the tap or drag meant for what is under it.
ui::Image* Picture(SceneObject& parent, std::string name, const std::string& sprite, const Place& place)
{
    auto* image = kit::Widget(parent, std::move(name), place)->AddComponent<ui::Image>();
    image->SetSprite(sprite);
    image->SetRaycastTarget(false);
    return image;
}

// One shared round texture tinted by colour, so discs of any colour need no sprite of their own.
ui::Image* Disc(SceneObject& parent, std::string name, render::Color color, const Place& place)
{
    auto* image = kit::Widget(parent, std::move(name), place)->AddComponent<ui::Image>();
    image->SetTexture(kit::DiscPicture());
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

// A rounded plate that lets touches through. BuildTabs relies on this: the plate of the chosen tab
// covers the whole button, which must still receive its taps.
ui::Image* Plate(SceneObject& parent, std::string name, render::Color color, const Place& place)
{
    SceneObject* o = kit::Widget(parent, std::move(name), place);
    ui::Image* image = kit::RoundedImage(*o, color);
    image->SetRaycastTarget(false);
    return image;
}

// Ties a click to a component that may be destroyed before the button: the listener keeps a handle
// and skips the call when it is empty. The callback gets a plain Component pointer and casts it
// back without a check, so owner must really be of the type that the callback names.
template <class F> void OnClick(ui::Button* button, Component* owner, F f)
{
    Handle<Component> self(owner);
    button->onClick.AddListener(
        [self, f]
        {
            if (Component* c = self.Get())
                f(c);
        });
}

// A pulsing glow, a ring of sparks and the lock that shakes, grows and fades: the unlock effect.
ui::UIAnimation* UnlockAnimation(SceneObject& lockArt)
{
    auto* anim = lockArt.AddComponent<ui::UIAnimation>();
    ui::AnimationClip clip;
    clip.name = "Unlock";
    clip.length = UIChannelCtrl::kUnlockSeconds;
    const auto track = [](ui::AnimatedProperty property, glm::vec4 from, glm::vec4 to, float start,
                          float seconds, tween::Ease ease)
    {
        ui::AnimationTrack t;
        t.property = property;
        t.from = from;
        t.to = to;
        t.start = start;
        t.duration = seconds;
        t.ease = ease;
        return t;
    };
    using P = ui::AnimatedProperty;
    // Six swings of 0.14 seconds, starting at 0.3. The first goes from 0 to 12 degrees, the second
    // from 12 to -12, the third from -12 to 12: each starts at the negative of its own target,
    // which is where the one before ended. The sixth starts at 1.0 and ends at 1.14.
    for (int i = 0; i < 6; ++i)
    {
        const float s = 0.3f + 0.14f * float(i);
        const float a = (i % 2 == 0 ? 12.0f : -12.0f);
        clip.tracks.push_back(track(P::RotationZ, glm::vec4(i == 0 ? 0.0f : -a), glm::vec4(a), s, 0.14f,
                                    tween::Ease::InOutQuad));
    }
    clip.tracks.push_back(
        track(P::RotationZ, glm::vec4(12.0f), glm::vec4(0.0f), 1.14f, 0.1f, tween::Ease::OutQuad));
    // Growth runs from 1.5 to 2.5 seconds and the fade below from 2.0 to 2.8, so the lock is still
    // growing when it starts to vanish. The clip length, kUnlockSeconds, has to reach 2.8 for the
    // fade to finish.
    clip.tracks.push_back(track(P::LocalScale, glm::vec4(1.0f), glm::vec4(1.5f, 1.5f, 1.0f, 0.0f), 1.5f, 1.0f,
                                tween::Ease::OutBack));
    clip.tracks.push_back(track(P::GraphicColor, glm::vec4(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), 2.0f,
                                0.8f, tween::Ease::Linear));
    anim->AddClip(std::move(clip));
    anim->SetDefaultClip("Unlock");
    // Left disabled, because the effect belongs to the moment a stage opens and not to the card's
    // first appearance.
    anim->SetEnabled(false);
    return anim;
}

// Swells an object and brings it back in two equal halves. With 0.9 seconds, 0.98 and 1.03, it
// grows until 0.45 and shrinks until 0.9, ending at the scale it began with, so the repeat shows
// no jump.
ui::UIAnimation* Pulse(SceneObject& o, float seconds, float from, float to)
{
    auto* anim = o.AddComponent<ui::UIAnimation>();
    ui::AnimationClip clip;
    clip.name = "Pulse";
    clip.length = seconds;
    ui::AnimationTrack grow;
    grow.property = ui::AnimatedProperty::LocalScale;
    grow.from = glm::vec4(from, from, 1.0f, 0.0f);
    grow.to = glm::vec4(to, to, 1.0f, 0.0f);
    grow.duration = seconds * 0.5f;
    grow.ease = tween::Ease::InOutQuad;
    ui::AnimationTrack shrink = grow;
    shrink.from = grow.to;
    shrink.to = grow.from;
    shrink.start = seconds * 0.5f;
    clip.tracks = {grow, shrink};
    // Loops: the clip plays itself again at its end.
    Handle<ui::UIAnimation> self(anim);
    clip.events.push_back({seconds, [self]
                           {
                               // The clip belongs to the animation it restarts, so the event holds
                               // a handle to it instead of a raw pointer. The event time equals
                               // the clip length, which places the restart exactly at the end.
                               if (ui::UIAnimation* a = self.Get())
                                   a->Play("Pulse", true);
                           }});
    anim->AddClip(std::move(clip));
    anim->SetDefaultClip("Pulse");
    return anim;
}

// The rules, rewards and oil tabs with their panels.
void BuildTabs(UIChannelCtrl& card, SceneObject& root, float top)
{
    const kit::UiTheme& theme = kit::Theme();
    // One index ties everything together: 0 is rules, 1 is rewards, 2 is oil, in the names, the
    // click methods, the heads and the panels. Reordering one list means reordering the others and
    // the branches below.
    const char* names[3] = {"RULES", "REWARDS", "OIL"};
    void (UIChannelCtrl::*clicks[3])() = {&UIChannelCtrl::OnClick_Rules, &UIChannelCtrl::OnClick_Rewards,
                                          &UIChannelCtrl::OnClick_Oil};
    SceneObject* tabs = kit::Widget(root, "Tabs", Place::Top({440, 64}, top));
    for (int i = 0; i < 3; ++i)
    {
        // Centres lie at -147, 0 and 147; with tabs 140 wide that leaves gaps of 7 and a total of
        // 434 inside the 440 strip.
        const float x = -147.0f + 147.0f * float(i);
        ui::Button* tab = kit::MakeButton(*tabs, std::string("Tab_") + names[i], names[i],
                                          kit::ButtonRole::Secondary, Place::Center({140, 60}, {x, 0}));
        if (ui::Text* caption = tab->GetSceneObject().GetComponentInChildren<ui::Text>(true))
            caption->SetFontSize(24);
        // The member pointer is copied into the listener, since the clicks array is gone once this
        // function returns.
        OnClick(tab, &card,
                [click = clicks[i]](Component* c) { (static_cast<UIChannelCtrl*>(c)->*click)(); });
        // The chosen tab's head: a bright plate over the button, under its caption.
        ui::Image* head = Plate(tab->GetSceneObject(), "Selected", theme.primary, Place::Fill());
        head->GetSceneObject().GetTransform().SetLocalPosition(glm::vec3(0.0f));
        // The plate hides the button's own caption, so the name is written again on top of it at
        // the same size.
        Centred(kit::Label(head->GetSceneObject(), "Label", names[i], TextRole::Caption, Place::Fill()))
            ->SetFontSize(24);
        card.m_arrObjCaps[static_cast<size_t>(i)] = &head->GetSceneObject();
    }

    // The tabs are 64 high, so the panels start 10 below them. For top 540 they run from 614 to
    // 838, just above the entry fee row, which BuildStageCard puts at 842; a taller panel would
    // run into it.
    const float panelTop = top + 74.0f;
    const glm::vec2 size(440, 224);
    for (int i = 0; i < 3; ++i)
    {
        SceneObject* panel =
            kit::Panel(root, std::string("Detail_") + names[i], Place::Top(size, panelTop), theme.panelInset);
        // The three panels occupy the same rectangle, so they are meant to be shown one at a time.
        // This function leaves them active.
        card.m_arrObjDetails[static_cast<size_t>(i)] = panel;
        if (i == 0)
        {
            card.m_textRules_Frame =
                Centred(kit::Label(*panel, "Frame", "", TextRole::Heading, Place::Top({400, 56}, 24)));
            ui::Text* d = kit::Label(*panel, "Description", "", TextRole::Body, Place::Top({400, 130}, 86));
            d->SetWrap(true);
            d->SetAlignment(ui::TextAnchor::UpperCenter);
            card.m_textRules_Description = d;
        }
        else if (i == 1)
        {
            // Builds one reward line and returns its value text, the part that changes. The icon
            // takes 10 to 62 from the right edge and the value starts at 72, so a long number
            // grows leftwards, away from the icon.
            const auto row = [&](const char* name, const char* caption, float y, const std::string& icon)
            {
                SceneObject* r = kit::Widget(*panel, name, Place::Top({400, 64}, y));
                kit::Label(*r, "Caption", caption, TextRole::Muted, Place::Left({200, 64}, 10));
                Picture(*r, "Icon", icon, Place::Right({52, 52}, 10));
                ui::Text* value = kit::Label(*r, "Value", "", TextRole::Value, Place::Right({170, 64}, 72));
                value->SetAlignment(ui::TextAnchor::MiddleRight);
                return value;
            };
            card.m_textRewardStarWin = row("Win", "WIN", 10, kKit + "Star");
            card.m_textRewardStarLose = row("Lose", "LOSE", 80, kKit + "Star");
            card.m_textRewardCoin = row("Coins", "PRIZE", 150, "020.texture/100.Reward/Inapp_Cash1");
            // A coin that bobs beside the prize while the rewards are up.
            SceneObject* coins = kit::Widget(*panel, "CoinParticle", Place::TopLeft({130, 150}, {64, 64}));
            Picture(*coins, "Coin", "020.texture/100.Reward/Inapp_Cash1", Place::Fill());
            // Animates the holder, not the picture, and starts from 0.85 of its size, so the coin
            // swells and shrinks about once every 1.2 seconds.
            Pulse(*coins, 1.2f, 0.85f, 1.1f);
            card.m_objCoinParticle = coins;
        }
        else
        {
            auto* oil = panel->AddComponent<UIOilzoneDetailCtrl>();
            oil->m_fDelay_SequenceActivate = 1.0f;
            oil->m_arrSpriteOilzone.push_back("");
            for (int kind = 1; kind <= UIOilzoneDetailCtrl::kMaxKinds; ++kind)
                oil->m_arrSpriteOilzone.push_back(kKit + "OilZone_" + std::to_string(kind));
            oil->m_imgOilZone = Picture(*panel, "Pattern", kKit + "OilZone_1", Place::Left({100, 200}, 24));
            kit::Label(*panel, "Caption", "OIL PATTERNS", TextRole::Muted,
                       Place::TopLeft({150, 20}, {270, 44}));
            // Boxes run four to a row, 66 apart across and 72 down, each 58 wide and high. Box 5
            // is in column 1 of row 1, at x 216 and y 148. The three arrays filled at the end
            // share the index k, so a box and its two looks are found by the same number.
            for (int k = 0; k < UIOilzoneDetailCtrl::kMaxKinds; ++k)
            {
                const float x = 150.0f + float(k % 4) * 66.0f, y = 76.0f + float(k / 4) * 72.0f;
                SceneObject* box =
                    kit::Widget(*panel, "Zone" + std::to_string(k), Place::TopLeft({x, y}, {58, 58}));
                // Each box carries two complete looks, each with its own number label, so choosing
                // a zone means switching objects and the number has to be written in both.
                SceneObject* normal = &Plate(*box, "Normal", theme.row, Place::Fill())->GetSceneObject();
                Centred(kit::Label(*normal, "Number", "", TextRole::Heading, Place::Fill()));
                SceneObject* selected =
                    &Plate(*box, "Selected", theme.header, Place::Fill())->GetSceneObject();
                Centred(kit::Label(*selected, "Number", "", TextRole::Heading, Place::Fill()));
                selected->SetActive(false);
                // Boxes start hidden, as a stage may use fewer kinds than the maximum.
                box->SetActive(false);
                oil->m_arrObjStageNum.emplace_back(box);
                oil->m_arrObjStageNum_Normal.emplace_back(normal);
                oil->m_arrObjStageNum_Selected.emplace_back(selected);
            }
            // The bars under the boxes: for one row of up to four, and for two rows.
            const float widths[4] = {0, 262, 262, 262};
            for (int b = 0; b < 4; ++b)
            {
                // The first row of boxes ends at 134 and the second at 206, so bar 1 sits at 140
                // under a single row and the others at 208 under two. The bars start hidden like
                // the boxes.
                const float y = b == 1 ? 140.0f : 208.0f;
                ui::Image* bar = Plate(*panel, "Bar" + std::to_string(b), theme.primary,
                                       Place::TopLeft({150, y}, {b == 0 ? 1.0f : widths[b], 8}));
                bar->GetSceneObject().SetActive(false);
                oil->m_arrObjBar.emplace_back(&bar->GetSceneObject());
            }
            card.m_scriptOilzoneDetail = oil;
        }
    }
}
} // namespace

// Makes one card and returns it still inactive, so the caller has to switch it on. The index goes
// into the object's name and nothing else; which stage the card shows is decided later through its
// controller. From the top: banner 12 to 300, name from 310, club from 380, stars from 432, tabs
// from 540, fee from 842, with the start button measured from the bottom.
UIChannelCtrl* ChannelScreen::BuildStageCard(SceneObject& parent, int index)
{
    const kit::UiTheme& theme = kit::Theme();
    SceneObject* o =
        kit::Widget(parent, "Stage" + std::to_string(index), Place::Center({kCardWidth, kCardHeight}));
    o->SetActive(false); // wired before it wakes
    // The glow behind the card while its stage opens.
    ui::Image* glow = Plate(*o, "DarkBG", render::Color(1.0f, 0.8f, 0.3f, 0.55f), Place::Fill(-26));
    Pulse(glow->GetSceneObject(), 0.9f, 0.98f, 1.03f);
    glow->GetSceneObject().SetActive(false);
    // Made after the glow so that it covers it. The glow's inset of -26 makes it reach 26 beyond
    // the card on each side, and that rim is what is seen.
    SceneObject* body = kit::Panel(*o, "Body", Place::Fill(), theme.panel);

    // The banner with the tour ribbon.
    SceneObject* art = kit::Widget(*body, "Art", Place::Top({kCardWidth - 24, 288}, 12));
    ui::Image* banner = art->AddComponent<ui::Image>();
    banner->SetRaycastTarget(false);
    ui::Image* ribbon = Plate(*art, "Tour", theme.header, Place::TopLeft({14, 14}, {170, 52}));
    ui::Text* tour =
        Centred(kit::Label(ribbon->GetSceneObject(), "Label", "", TextRole::Caption, Place::Fill()));
    tour->SetFontSize(26);

    ui::Text* name = Centred(kit::Label(*body, "Name", "", TextRole::Title, Place::Top({450, 72}, 310)));
    ui::Text* club = Centred(kit::Label(*body, "Club", "", TextRole::Muted, Place::Top({450, 44}, 380)));

    // Stars won here, against the most the stage gives.
    SceneObject* stars = kit::Widget(*body, "Stars", Place::Top({440, 92}, 432));
    Picture(*stars, "Icon", kKit + "Star", Place::TopLeft({0, 0}, {50, 50}));
    ui::Text* cur = kit::Label(*stars, "Count", "0", TextRole::Value, Place::TopLeft({60, 0}, {110, 50}));
    cur->SetAlignment(ui::TextAnchor::MiddleRight);
    ui::Text* max = kit::Label(*stars, "Max", " / 0", TextRole::Muted, Place::TopLeft({172, 0}, {200, 50}));
    SceneObject* track = kit::Panel(*stars, "Gauge", Place::TopLeft({0, 62}, {440, 24}), theme.panelInset);
    auto* gauge = track->AddComponent<ui::Slider>();
    ui::Image* fill = Plate(*track, "Fill", theme.textValue, Place::Fill(3));
    gauge->SetFillRect(fill->GetSceneObject().GetComponent<ui::RectTransform>());
    // The slider is used as a gauge: the controller sets its value, and the player must not be
    // able to drag it.
    gauge->SetInteractable(false);

    // Added while the card is inactive, so the assignments here and further down are complete
    // before the controller wakes.
    auto* card = o->AddComponent<UIChannelCtrl>();
    card->m_imageChannel = banner;
    card->m_textTour = tour;
    card->m_textChName = name;
    card->m_textClubName = club;
    card->m_textTrophyCurAlley = cur;
    card->m_textMaxTrophyCurAlley = max;
    card->m_sliderTrophy = gauge;
    BuildTabs(*card, *body, 540);

    // The entry fee and the start button.
    SceneObject* fee = kit::Widget(*body, "Fee", Place::Top({440, 60}, 842));
    kit::Label(*fee, "Caption", "ENTRY FEE", TextRole::Muted, Place::Left({200, 60}, 10));
    Picture(*fee, "Coin", "020.texture/100.Reward/Inapp_Cash1", Place::Right({54, 54}, 10));
    ui::Text* feeValue = kit::Label(*fee, "Value", "", TextRole::Value, Place::Right({200, 60}, 74));
    feeValue->SetAlignment(ui::TextAnchor::MiddleRight);
    card->m_textEntryFee = feeValue;
    // The button is handed to the card's controller and gets no listener in this function, unlike
    // the tabs.
    ui::Button* start =
        kit::MakeButton(*body, "Start", "START", kit::ButtonRole::Primary, Place::Bottom({420, 104}, 22));
    card->m_buttonStart = start;

    // The lock: a veil over the card, the padlock and what opens the stage.
    SceneObject* lock = kit::Widget(*o, "Lock", Place::Fill());
    ui::Image* veil = kit::RoundedImage(*lock, render::Color(0.02f, 0.03f, 0.08f, 0.72f));
    // The veil takes touches, unlike the other pictures, so the tabs and the start button beneath
    // it cannot be pressed while the stage is locked.
    veil->SetRaycastTarget(true);
    ui::Image* padlock = Picture(*lock, "Padlock", kKit + "Lock", Place::Top({200, 200}, 440));
    ui::Text* condition = kit::Label(*lock, "Condition", "", TextRole::Heading, Place::Top({440, 150}, 660));
    condition->SetWrap(true);
    condition->SetAlignment(ui::TextAnchor::UpperCenter);
    lock->SetActive(false);
    // Sparks around the padlock while it opens.
    SceneObject* sparks = kit::Widget(*lock, "UnlockParticle", Place::Top({360, 360}, 360));
    for (int i = 0; i < 8; ++i)
    {
        // Spaces eight sparks evenly, 45 degrees apart, on a circle of radius 150: spark 0 lies at
        // (150, 0) and spark 2 at (0, 150). The holder is centred 540 from the top, as is the
        // padlock, so moving one means moving the other.
        const float a = 6.2831853f * float(i) / 8.0f;
        ui::Image* spark = Disc(*sparks, "Spark" + std::to_string(i), render::Color(1.0f, 0.9f, 0.45f, 0.95f),
                                Place::Center({22, 22}, {150.0f * std::cos(a), 150.0f * std::sin(a)}));
        (void)spark;
    }
    // Pulsing the holder moves the whole ring with one animation: its radius goes between 120 and
    // 172.5.
    Pulse(*sparks, 0.6f, 0.8f, 1.15f);
    sparks->SetActive(false);
    card->m_textUnlockCondition = condition;
    card->m_objLock = lock;
    card->m_objDarkBG = &glow->GetSceneObject();
    card->m_objUnlockParticle = sparks;
    // Put on the padlock's own object, so the shaking, growing and fading leave the veil and the
    // condition text alone.
    card->m_animatorUnlock = UnlockAnimation(padlock->GetSceneObject());
    (void)index;
    return card;
}

// Builds the frame of the carousel under block and returns its manager, already active. No card is
// made directly here. The fields of the manager and of the swipe component are filled while root
// is inactive, and the activation near the end has to stay after them.
UIChannelMgr* ChannelScreen::Build(SceneObject& block)
{
    const kit::UiTheme& theme = kit::Theme();
    SceneObject* root = kit::Widget(block, "Carousel", Place::Fill());
    root->SetActive(false); // wired before it wakes

    // The heading and the total stars (a tap says what they are).
    Centred(kit::Label(*root, "Heading", "CHOOSE A STAGE", TextRole::Title, Place::Top({700, 80}, 6)));
    SceneObject* total =
        kit::Panel(*root, "TotalStars", Place::TopLeft({810, 14}, {230, 68}), theme.panelInset);
    Picture(*total, "Icon", kKit + "Star", Place::Left({48, 48}, 14));
    ui::Text* totalText = kit::Label(*total, "Count", "0", TextRole::Value, Place::Right({150, 60}, 18));
    totalText->SetAlignment(ui::TextAnchor::MiddleRight);
    // The button sits on the panel itself, so the star, the number and the space between them form
    // one tap area.
    auto* totalButton = total->AddComponent<ui::Button>();
    SceneObject* tip =
        kit::Panel(*root, "TotalStarsTip", Place::TopLeft({420, 92}, {620, 110}), theme.panelInset);
    ui::Text* tipText = kit::Label(*tip, "Text", "Stars from every stage. They open the next tours.",
                                   TextRole::Body, Place::Fill(20));
    tipText->SetWrap(true);
    auto* tipAnim = tip->AddComponent<ui::UIAnimation>();
    ui::AddAppearClips(*tipAnim, 0.2f);
    tipAnim->SetDefaultClip("");
    auto* tipCtrl = tip->AddComponent<UIAppearCtrl>();
    // The same 0.2 seconds as the clips above, so the tip is not switched off before its closing
    // clip is over. Change both together.
    tipCtrl->m_fDelayDeactive = 0.2f;
    tip->SetActive(false);

    // The cards, in a band the drags belong to.
    SceneObject* cards = kit::Widget(*root, "Cards", Place::Top({1080, kCardHeight + 40}, 96));
    auto* hit = cards->AddComponent<ui::Image>();
    // Fully transparent: the image exists to be hit, so a drag that starts in a gap between cards
    // also lands on the band and reaches CarouselDragArea.
    hit->SetColor(render::Color(0.0f));
    hit->SetRaycastTarget(true);
    cards->AddComponent<CarouselDragArea>();

    // The arrows over the neighbours' edges.
    const auto arrow = [&](const char* name, const char* caption, float x)
    {
        // At 488 from the centre and 96 wide, an arrow ends at 536, just inside the 540 that is
        // half the width of the card band.
        ui::Button* b = kit::MakeButton(*root, name, caption, kit::ButtonRole::Secondary,
                                        Place::Center({96, 140}, {x, 84.0f}));
        return b;
    };
    ui::Button* left = arrow("Left", "<", -488.0f);
    ui::Button* right = arrow("Right", ">", 488.0f);

    // Under the cards: training on the focused stage, and the way home.
    ui::Button* training = kit::MakeButton(*root, "Training", "TRAINING", kit::ButtonRole::Secondary,
                                           Place::Bottom({420, 110}, 18));
    training->GetSceneObject().GetTransform().SetLocalPosition(glm::vec3(-230.0f, 0.0f, 0.0f));
    ui::Button* home =
        kit::MakeButton(*root, "Home", "HOME", kit::ButtonRole::Secondary, Place::Bottom({420, 110}, 18));
    // With TRAINING at -230 and this at 230, two buttons of 420 leave a gap of 40 in the middle.
    home->GetSceneObject().GetTransform().SetLocalPosition(glm::vec3(230.0f, 0.0f, 0.0f));

    auto* carousel = root->AddComponent<UIChannelMgr>();
    carousel->m_objRootInstantiateSlot = cards;
    // The manager receives a way to make cards instead of the cards themselves, so their number
    // can follow the stage table. Each card made this way arrives inactive.
    carousel->m_stageCardTemplate = [](SceneObject& parent, int index)
    { return BuildStageCard(parent, index); };
    carousel->m_textTrophyCount = totalText;
    carousel->m_buttonLeft = left;
    carousel->m_buttonRight = right;
    carousel->m_buttonTrain = training;
    carousel->m_scriptAppearToolTip_TotalStar = tipCtrl;
    // The casts in these listeners are valid because carousel, the owner passed along, is a
    // UIChannelMgr.
    OnClick(left, carousel, [](Component* c) { static_cast<UIChannelMgr*>(c)->OnPress_Left(); });
    OnClick(right, carousel, [](Component* c) { static_cast<UIChannelMgr*>(c)->OnPress_Right(); });
    OnClick(training, carousel, [](Component* c) { static_cast<UIChannelMgr*>(c)->OnClick_Training(); });
    OnClick(totalButton, carousel,
            [](Component* c) { static_cast<UIChannelMgr*>(c)->OnClick_ToolTipTotalStar(); });
    // Home: what the back key does on this screen.
    home->onClick.AddListener(
        []
        {
            // Goes out as events and touches no object of this screen, so the listener needs no
            // handle.
            WyEventListener::Broadcast("EVENT_UI_MENU_GO_HOME");
            WyEventListener::Broadcast("EVENT_GOTO_IDLE");
        });
    auto* swipe = root->AddComponent<SwipeMgr>();
    // The swipe component works on the carousel, so it is given the manager before anything wakes.
    swipe->m_scriptChannelMgr = carousel;
    // From here the controllers wake; a field assigned after this line would be empty when they
    // first look at it.
    root->SetActive(true);
    return carousel;
}
} // namespace zorvo
