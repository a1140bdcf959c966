/*
 * Assembles the lobby's home screen from kit widgets: a builder creates its objects, wires them
 * into the managers and returns what the caller needs to show or fill the block. The class keeps
 * no state, so BuildHome has to run before BuildBottomMenu, which hands the two controls of the
 * returned Home to the menu manager. MakeBlock gives blocks, panels and toasts one common shape.
 * Panels and toasts are only registered here as templates, under the paths the managers receive.
 * Clicks reach their manager through a handle or a lookup by name, and do nothing when it is not
 * there.
 */
#include "game/lobby/menu/LobbyHomeScreen.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimation.h"
#include "game/core/ePOPUP.h"
#include "game/core/ui/ScreenKit.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/core/ui/appear/UIAppearCtrl_Lobby.h"
#include "game/data/ZorvoNetData.h"
#include "game/lobby/menu/MainMenuIconCtrl.h"
#include "game/lobby/menu/MainMenuMgr.h"
#include "game/lobby/menu/NewMarkMgr.h"
#include "game/lobby/menu/UICenterNotiMgr.h"
#include "game/lobby/menu/ZorvoUIMainTitle.h"
#include "game/shell/PopupMgr.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zorvo
{
namespace
{
using kit::Place;
using kit::TextRole;

// Has to equal kSelectedWidth + (kItemCount - 1) * kItemWidth, here 296 + 4 * 196 = 1080;
// otherwise the places ItemX computes no longer fill the bar exactly.
constexpr float kCanvasWidth = 1080.0f;
constexpr float kAppearSeconds = 0.3f;
constexpr float kDisappearSeconds = 0.25f;
// Sprites of the resource manager's folders.
constexpr const char* kPicture = "020.texture/000.UserInfo/DefaultPicture";
constexpr const char* kGoldIcon = "020.texture/100.Reward/Inapp_Goldbar1";
constexpr const char* kCoinIcon = "020.texture/100.Reward/Inapp_Cash1";
constexpr const char* kPinIcon = "020.texture/100.Reward/pin_30002";
constexpr const char* kShopIcon = "020.texture/100.Reward/Legend bag";

render::Color WithAlpha(render::Color c, float a)
{
    c.a = a;
    return c;
}

ui::AnimationTrack Track(ui::AnimatedProperty property, glm::vec4 from, glm::vec4 to, float seconds,
                         tween::Ease ease)
{
    ui::AnimationTrack track;
    track.property = property;
    track.from = from;
    track.to = to;
    track.duration = seconds;
    track.ease = ease;
    return track;
}

// A block: the appear control on `root` (it stays on), the clips on its "Content" child, which
// comes in from `from` (canvas units, added to its resting place) while it fades in, and goes back
// the same way.
template <class Ctrl>
std::pair<Ctrl*, SceneObject*> MakeBlock(SceneObject& parent, std::string name, const Place& place,
                                         glm::vec2 from, float scaleFrom)
{
    SceneObject* root = kit::Widget(parent, std::move(name), place);
    SceneObject* content = kit::Widget(*root, "Content", Place::Fill());
    auto* anim = content->AddComponent<ui::UIAnimation>();
    // Both clips share these two values as their far end, so the way out retraces the way in. The
    // bars pass an offset larger than their own height (220 for 210, -250 for 230) and so start
    // wholly off the canvas; they pass scale 1, which leaves the scale tracks without effect.
    const glm::vec4 away(from, 0.0f, 0.0f);
    const glm::vec4 small(scaleFrom, scaleFrom, 1.0f, 0.0f);
    using ui::AnimatedProperty;
    const auto clip = [](const char* clipName, float length, std::vector<ui::AnimationTrack> tracks)
    {
        ui::AnimationClip c;
        c.name = clipName;
        c.length = length;
        c.tracks = std::move(tracks);
        return c;
    };
    // The fade ends at 0.3 * 0.7 = 0.21 s, ahead of the movement, so the block is already opaque
    // while OutBack overshoots its full size and settles. The way out fades over its whole length
    // instead.
    anim->AddClip(clip(
        UIAppearCtrl::kAppear, kAppearSeconds,
        {Track(AnimatedProperty::LocalPosition, away, glm::vec4(0.0f), kAppearSeconds, tween::Ease::OutQuad),
         Track(AnimatedProperty::LocalScale, small, glm::vec4(1.0f), kAppearSeconds, tween::Ease::OutBack),
         Track(AnimatedProperty::GroupAlpha, glm::vec4(0.0f), glm::vec4(1.0f), kAppearSeconds * 0.7f,
               tween::Ease::Linear)}));
    anim->AddClip(clip(
        UIAppearCtrl::kDisAppear, kDisappearSeconds,
        {Track(AnimatedProperty::LocalPosition, glm::vec4(0.0f), away, kDisappearSeconds,
               tween::Ease::InQuad),
         Track(AnimatedProperty::LocalScale, glm::vec4(1.0f), small, kDisappearSeconds, tween::Ease::InQuad),
         Track(AnimatedProperty::GroupAlpha, glm::vec4(1.0f), glm::vec4(0.0f), kDisappearSeconds,
               tween::Ease::Linear)}));
    anim->SetDefaultClip(UIAppearCtrl::kAppear);
    auto* ctrl = root->AddComponent<Ctrl>();
    // 0.25 + 0.05 = 0.30 s: the delay outlasts the disappear clip a little, so that switching off
    // does not cut the end of the fade. It follows kDisappearSeconds when that is changed.
    ctrl->m_fDelayDeactive = kDisappearSeconds + 0.05f;
    return {ctrl, content};
}

ui::Image* Picture(SceneObject& parent, std::string name, const char* sprite, const Place& place)
{
    auto* image = kit::Widget(parent, std::move(name), place)->AddComponent<ui::Image>();
    image->SetSprite(sprite);
    // Pictures are decoration: with the raycast off, a click on one goes through to the button it
    // lies on. Disc and Mark do the same for their images.
    image->SetRaycastTarget(false);
    return image;
}

ui::Image* Disc(SceneObject& parent, std::string name, render::Color color, const Place& place)
{
    auto* image = kit::Widget(parent, std::move(name), place)->AddComponent<ui::Image>();
    image->SetTexture(kit::DiscPicture());
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

ui::Text* Centred(ui::Text* text)
{
    text->SetAlignment(ui::TextAnchor::MiddleCenter);
    text->SetWrap(false);
    return text;
}

// A whole-widget button over o (an invisible target), calling click.
void Clickable(SceneObject& o, std::function<void()> click)
{
    // An image already on the widget becomes the target and keeps its look, as the store button's
    // disc does; a widget without one, such as a menu item, gets a fully transparent image,
    // because a click needs a graphic to hit.
    auto* target = o.GetComponent<ui::Image>();
    if (!target)
    {
        target = o.AddComponent<ui::Image>();
        target->SetColor(render::Color(0.0f, 0.0f, 0.0f, 0.0f));
    }
    // Set in both cases, since an image that was already there may have had its raycast turned
    // off.
    target->SetRaycastTarget(true);
    o.AddComponent<ui::Button>()->onClick.AddListener(std::move(click));
}

// A small round mark with a glyph at a corner of an icon.
SceneObject* Mark(SceneObject& parent, std::string name, render::Color color, const char* glyph, glm::vec2 at)
{
    // The place is counted from the parent's centre, positive y being up: {44, 62} on the 130 x
    // 150 mail button puts the mark near its top right corner.
    SceneObject* mark = kit::Widget(parent, std::move(name), Place::Center({52, 52}, at));
    auto* disc = mark->AddComponent<ui::Image>();
    disc->SetTexture(kit::DiscPicture());
    disc->SetColor(color);
    disc->SetRaycastTarget(false);
    ui::Text* text = Centred(kit::Label(*mark, "Glyph", glyph, TextRole::Caption, Place::Fill()));
    text->SetFontSize(28);
    return mark;
}

// Looks the popup manager up at the time of the click, so the screen can be built before that
// manager exists. Without the object or its component the click has no effect. The parameter is a
// plain function pointer, so a lambda passed here cannot capture anything.
void OpenFromPopupMgr(void (*open)(PopupMgr&))
{
    if (SceneObject* o = Runtime::Current().FindObject("PopupMgr"))
        if (PopupMgr* popups = o->GetComponent<PopupMgr>())
            open(*popups);
}

// The missions, mail and news popup; until the game has one registered, the "coming soon" notice, so
// the button never does nothing.
void OpenMissionsMailNews(PopupMgr& popups)
{
    // The popup kind is the index into the template list. The size is checked first because the
    // list may be shorter than the enum, and an empty path counts as not registered.
    const auto kind = static_cast<size_t>(ePOPUP::MISSIONS_MAIL_NEWS);
    if (kind < popups.m_arrPopupTemplates.size() && !popups.m_arrPopupTemplates[kind].empty())
        popups.OnClick_Missions_Mail_News();
    else
        popups.OpenPopup(ePOPUP::OPEN_SOON);
}

// One currency: a pill with its icon, the amount and a round "+" (the store button).
ui::Text* Currency(SceneObject& parent, std::string name, const char* icon, const Place& place,
                   ZorvoUIMainTitle* title)
{
    const kit::UiTheme& theme = kit::Theme();
    SceneObject* pill = kit::Panel(parent, std::move(name), place, theme.panel);
    Picture(*pill, "Icon", icon, Place::Left({72, 72}, 8));
    // The margins keep the number clear of its neighbours: the icon ends at 8 + 72 = 80 from the
    // left, so the text starts at 88; the store button takes 10 + 56 = 66 from the right, so the
    // text stops at 80.
    ui::Text* amount = kit::Label(*pill, "Amount", "0", TextRole::Value, Place::Fill(88, 80, 0, 0));
    amount->SetAlignment(ui::TextAnchor::MiddleRight);
    amount->SetWrap(false);
    SceneObject* store = kit::Widget(*pill, "Store", Place::Right({56, 56}, 10));
    auto* disc = store->AddComponent<ui::Image>();
    disc->SetTexture(kit::DiscPicture());
    disc->SetColor(theme.positive);
    Centred(kit::Label(*store, "Plus", "+", TextRole::Caption, Place::Fill()))->SetFontSize(44);
    // The click holds a handle, not the raw pointer, and asks it again each time, so a button that
    // outlives the title component does nothing instead of calling into a destroyed one.
    Handle<ZorvoUIMainTitle> h(title);
    Clickable(*store,
              [h]
              {
                  if (ZorvoUIMainTitle* t = h.Get())
                      t->OnClickGotoStore();
              });
    return amount;
}

// A placeholder panel behind a menu item: a titled frame with a grid of empty slots, until the
// item's own screen fills it.
SceneObject* MakePanel(SceneObject* parent, const char* name, const char* title, const char* hint)
{
    const kit::UiTheme& theme = kit::Theme();
    auto [ctrl, content] = MakeBlock<UIAppearCtrl>(*parent, name, Place::Fill(), {0.0f, -40.0f}, 0.96f);
    SceneObject* frame =
        kit::Panel(*content, "Frame", Place::Fill(30, 30, 24, 24), WithAlpha(theme.panel, 0.96f));
    SceneObject* band =
        kit::Panel(*frame, "TitleBand", Place::Top({1020, theme.headerHeight}, 0), theme.header);
    Centred(kit::Label(*band, "Title", title, TextRole::Title, Place::Fill()));
    for (int i = 0; i < 6; ++i)
    {
        // Two columns and three rows: i % 2 picks the side and the integer division i / 2 the row.
        // Slot 3 lands at x = 235 and one row down, y = -headerHeight - 390. With slots of 430 x
        // 300 this leaves 40 units between the columns and 30 between the rows.
        const glm::vec2 at((i % 2 == 0 ? -235.0f : 235.0f),
                           -theme.headerHeight - 60.0f - float(i / 2) * 330.0f);
        SceneObject* slot = kit::Panel(*frame, "Slot" + std::to_string(i),
                                       Place{glm::vec2(0.5f, 1.0f), glm::vec2(0.5f, 1.0f),
                                             glm::vec2(0.5f, 1.0f), at, glm::vec2(430, 300)},
                                       theme.panelInset);
        Disc(*slot, "Placeholder", WithAlpha(theme.row, 0.9f), Place::Center({150, 150}, {0, 25}));
        kit::Panel(*slot, "Line", Place::Bottom({260, 26}, 40), WithAlpha(theme.row, 0.9f));
    }
    ui::Text* note = Centred(kit::Label(*frame, "Hint", hint, TextRole::Muted, Place::Bottom({960, 60}, 40)));
    note->SetColor(theme.textMuted);
    // The root is returned, not Content, because the root carries the appear control and is the
    // object placed under the parent.
    return &ctrl->GetSceneObject();
}

// A toast: a dark pill with one line of text, destroyed after it has gone.
SceneObject* MakeToast(SceneObject* parent, const char* name, const Place& place)
{
    const kit::UiTheme& theme = kit::Theme();
    auto [ctrl, content] = MakeBlock<UIAppearCtrl>(*parent, name, place, {0.0f, -24.0f}, 0.9f);
    ctrl->m_bDestroyAfterDisappear = true;
    // The target is the root, so the control and its content go together and no empty root is left
    // under the canvas for each toast shown.
    ctrl->m_objDestroyTarget = &ctrl->GetSceneObject();
    SceneObject* pill = kit::Panel(*content, "Pill", Place::Fill(), render::Color(0.03f, 0.05f, 0.12f, 0.9f));
    ui::Text* text = kit::Label(*pill, "Text", "", TextRole::Heading, Place::Fill(40, 40, 10, 10));
    text->SetAlignment(ui::TextAnchor::MiddleCenter);
    text->SetWrap(true);
    text->SetColor(theme.text);
    // A new toast starts hidden and with an empty text; only Content is switched off, so the
    // control on the root stays active and can bring it in.
    content->SetActive(false);
    return &ctrl->GetSceneObject();
}
} // namespace

// Adds up the widths of the items to the left, then half of the item's own, and moves the origin
// from the bar's left edge to its centre. With item 3 and selected 2: 196 + 196 + 296 = 688, plus
// 98, minus 540 gives 246. With nothing selected each item is 1080 / 5 = 216 wide, so item 0 sits
// at 108 - 540 = -432. The item itself is not checked and is expected in 0..4.
float LobbyHomeScreen::ItemX(int item, int selected)
{
    const bool none = selected < 0 || selected >= kItemCount;
    float left = 0.0f;
    for (int i = 0; i < item; ++i)
        left += none ? kCanvasWidth / kItemCount : (i == selected ? kSelectedWidth : kItemWidth);
    const float width = none ? kCanvasWidth / kItemCount : (item == selected ? kSelectedWidth : kItemWidth);
    return left + width * 0.5f - kCanvasWidth * 0.5f;
}

void LobbyHomeScreen::RegisterTemplates(Runtime& runtime)
{
    // A panel whose screen registered its own template keeps it; the others get a stand-in.
    const auto panel = [&runtime](const char* path, const char* name, const char* title, const char* hint)
    {
        if (runtime.HasTemplate(path))
            return;
        // The template runs long after this call, and [=] copies only the pointers, not the
        // characters. The name, title and hint therefore have to be string literals or otherwise
        // live as long as the runtime's template.
        runtime.RegisterTemplate(path,
                                 [=](SceneObject* parent) { return MakePanel(parent, name, title, hint); });
    };
    panel(kPanelBall, "InventoryBall", "MY BALLS", "Your balls, their cards and upgrades.");
    panel(kPanelTune, "InventoryTune", "TUNING", "Tune your equipped balls.");
    panel(kPanelPin, "InventoryPin", "MY PINS", "Your pin sets and their bonuses.");
    panel(kPanelShop, "Shop", "SHOP", "Balls, bags, gold and coins.");
    runtime.RegisterTemplate(kToastCenter,
                             [](SceneObject* parent) {
                                 return MakeToast(parent, "Noti_Center", Place::Center({900, 150}));
                             });
    runtime.RegisterTemplate(
        kToastTop,
        [](SceneObject* parent) {
            // 210 + 24 = 234 units from the top, so the toast comes to rest just below the title
            // bar.
            return MakeToast(parent, "Noti_Top", Place::Top({960, 130}, kTitleHeight + 24));
        });
}

UIAppearCtrl* LobbyHomeScreen::BuildTitleBar(SceneObject& canvas)
{
    const kit::UiTheme& theme = kit::Theme();
    auto [ctrl, content] = MakeBlock<UIAppearCtrl>(
        canvas, "TitleBar", Place::Top({kCanvasWidth, kTitleHeight}, 0), {0.0f, 220.0f}, 1.0f);
    SceneObject* bar = kit::Widget(*content, "Bar", Place::Fill());
    bar->AddComponent<ui::Image>()->SetColor(WithAlpha(theme.panelInset, 0.92f));
    kit::Widget(*bar, "Edge",
                Place{glm::vec2(0.0f), glm::vec2(1.0f, 0.0f), glm::vec2(0.5f, 0.0f), glm::vec2(0.0f),
                      glm::vec2(0.0f, 4.0f)})
        ->AddComponent<ui::Image>()
        ->SetColor(WithAlpha(theme.header, 0.9f));
    SceneObject* o = kit::Widget(*content, "ZorvoUIMainTitle", Place::Fill());
    // Created before the widgets it shows because Currency needs it for the store buttons; its
    // fields are filled in at the end of the method.
    auto* title = o->AddComponent<ZorvoUIMainTitle>();

    // The player's card: picture, name, level badge and experience gauge.
    SceneObject* card = kit::Widget(*content, "PlayerCard", Place::TopLeft({24, 22}, {480, 166}));
    // The ring is 150 wide and the picture 132, inset by 9, so an even rim of 9 units shows all
    // round.
    Disc(*card, "PictureRing", theme.header, Place::Left({150, 150}, 0));
    SceneObject* picture = kit::Widget(*card, "Picture", Place::Left({132, 132}, 9));
    // Cuts the square player sprite, a child of this widget, to a circle.
    picture->AddComponent<ui::Mask>()->SetShape(ui::MaskShape::Ellipse);
    picture->AddComponent<ui::Image>()->SetTexture(kit::DiscPicture());
    Picture(*picture, "Sprite", kPicture, Place::Fill());
    // The card is 480 wide, so -240 is its left edge and the badge's centre lies 128 units in from
    // it, over the lower right of the picture ring.
    SceneObject* badge = kit::Widget(*card, "LevelBadge", Place::Center({64, 64}, {-240 + 128, -50}));
    badge->AddComponent<ui::Image>()->SetTexture(kit::DiscPicture());
    badge->GetComponent<ui::Image>()->SetColor(theme.primary);
    ui::Text* level = Centred(kit::Label(*badge, "Level", "1", TextRole::Caption, Place::Fill()));
    level->SetFontSize(30);
    ui::Text* name = kit::Label(*card, "Name", "", TextRole::Heading, Place::TopLeft({170, 18}, {310, 56}));
    name->SetAlignment(ui::TextAnchor::MiddleLeft);
    name->SetWrap(false);
    // Gauge, value and stars hang under one widget, so the title component can handle them
    // together through rootExp.
    SceneObject* expRoot = kit::Widget(*card, "Exp", Place::TopLeft({170, 84}, {300, 60}));
    SceneObject* track = kit::Panel(*expRoot, "Track", Place::TopLeft({0, 6}, {300, 26}), theme.panel);
    auto* gauge = kit::Widget(*track, "Fill", Place::Fill(4))->AddComponent<ui::Image>();
    // A filled image draws only a part of itself, here from one side to the other, so the
    // experience can be shown by changing the fill amount without resizing the widget.
    gauge->SetType(ui::ImageType::Filled);
    gauge->SetFillMethod(render::FillMethod::Horizontal);
    gauge->SetColor(theme.positive);
    gauge->SetRaycastTarget(false);
    ui::Text* exp =
        kit::Label(*expRoot, "Value", "0/199", TextRole::Muted, Place::TopLeft({0, 36}, {150, 30}));
    exp->SetFontSize(24);
    exp->SetWrap(false);
    // The stars beside the experience.
    SceneObject* stars = kit::Widget(*expRoot, "Stars", Place::TopLeft({160, 32}, {140, 36}));
    ui::Text* starGlyph =
        Centred(kit::Label(*stars, "Icon", "\xE2\x98\x85", TextRole::Value, Place::Left({36, 36}, 0)));
    starGlyph->SetFontSize(30);
    ui::Text* star = kit::Label(*stars, "Amount", "0", TextRole::Value, Place::Fill(40, 0, 0, 0));
    star->SetAlignment(ui::TextAnchor::MiddleRight);
    star->SetWrap(false);
    star->SetFontSize(28);

    // The currencies, one above the other, and the settings button at the end.
    ui::Text* coin = Currency(*content, "Coin", kCoinIcon, Place::TopLeft({560, 20}, {390, 80}), title);
    ui::Text* gold = Currency(*content, "Gold", kGoldIcon, Place::TopLeft({560, 110}, {390, 80}), title);
    // Anchored to the top right corner, it spans x 964 to 1060 on the 1080 canvas, which keeps it
    // 14 units clear of the currency pills ending at 560 + 390 = 950.
    ui::Button* settings = kit::MakeButton(*content, "Settings", "\xE2\x9A\x99", kit::ButtonRole::Secondary,
                                           Place{glm::vec2(1.0f), glm::vec2(1.0f), glm::vec2(1.0f),
                                                 glm::vec2(-20.0f, -62.0f), glm::vec2(96.0f, 96.0f)});
    settings->onClick.AddListener([] { OpenFromPopupMgr([](PopupMgr& p) { p.OnClick_Option(); }); });

    title->textName = name;
    title->textLevel = level;
    title->textExp = exp;
    title->imageExp = gauge;
    title->textCoin = coin;
    title->textGold = gold;
    title->textStar = star;
    title->rootExp = expRoot;
    title->buttonSetting = &settings->GetSceneObject();
    // Comes after the last field is set, so that the refresh has all the widgets to write to and
    // the placeholder texts above do not stay.
    title->Refresh();
    return ctrl;
}

LobbyHomeScreen::Home LobbyHomeScreen::BuildHome(SceneObject& canvas)
{
    const kit::UiTheme& theme = kit::Theme();
    Home home;
    // Fills the space between the two bars. It has no offset, so it only grows from 0.94 and
    // fades, without sliding.
    auto [main, content] = MakeBlock<UIAppearCtrl_Lobby>(
        canvas, "Main", Place::Fill(0, 0, kTitleHeight, kMenuHeight), {0.0f, 0.0f}, 0.94f);
    home.main = main;

    // The missions, mail and news, with their new mark.
    SceneObject* mail = kit::Widget(*content, "MissionsMailNews", Place::TopLeft({36, 40}, {130, 150}));
    Disc(*mail, "Back", theme.panel, Place::Top({116, 116}, 0));
    Centred(kit::Label(*mail, "Glyph", "\xE2\x9C\x89", TextRole::Title, Place::Top({116, 116}, 0)))
        ->SetFontSize(60);
    Centred(kit::Label(*mail, "Caption", "MAIL", TextRole::Muted, Place::Bottom({130, 34}, 0)))
        ->SetFontSize(24);
    Clickable(*mail, [] { OpenFromPopupMgr(&OpenMissionsMailNews); });
    SceneObject* mark = Mark(*mail, "NewMark", theme.danger, "N", {44, 62});
    mark->SetActive(false);
    // Sits on the button and not on the mark, which starts inactive, so the component stays active
    // while the mark is hidden.
    auto* marks = mail->AddComponent<NewMarkMgr>();
    marks->objNewMarkMailNewsMissionMenu = mark;

    // A child of Content, so whatever the lobby puts in it moves and fades with the home content.
    home.startSlot = kit::Widget(*content, "StartSlot", Place::Bottom({1000, 440}, 20));

    // The showcase: the player's first ball on a soft spotlight, a block of its own beside the home
    // content (the lobby shows and hides it on its own clock).
    auto [showcase, ball] = MakeBlock<UIAppearCtrl>(
        canvas, "Showcase", Place::Top({760, 820}, kTitleHeight + 120), {0.0f, 120.0f}, 0.8f);
    home.showcase = showcase;
    Disc(*ball, "Glow", WithAlpha(theme.header, 0.22f), Place::Center({700, 700}, {0, 40}));
    // Before the net data exists the picture falls back to ball 10001. The id is read once, while
    // building; a later change of the first ball does not reach this picture by itself.
    const int firstBall = ZorvoNetData::Static ? ZorvoNetData::PROFILE().invenBowl.GetFirstBowlID() : 10001;
    const std::string sprite = "020.texture/010.Bowl/ball_" + std::to_string(firstBall);
    Picture(*ball, "Ball", sprite.c_str(), Place::Center({480, 480}, {0, 40}));
    ui::Text* caption =
        Centred(kit::Label(*ball, "Caption", "YOUR BALL", TextRole::Muted, Place::Bottom({600, 50}, 10)));
    caption->SetColor(theme.textMuted);

    return home;
}

UIAppearCtrl* LobbyHomeScreen::BuildBottomMenu(SceneObject& canvas, const Home& home)
{
    const kit::UiTheme& theme = kit::Theme();
    // Done before the menu manager is switched on, so the panel paths it is given below can
    // already be resolved.
    RegisterTemplates(Runtime::Current());
    SceneObject* panels = kit::Widget(canvas, "MenuPanels", Place::Fill(0, 0, kTitleHeight, kMenuHeight));

    auto [ctrl, content] = MakeBlock<UIAppearCtrl>(
        canvas, "BottomMenu", Place::Bottom({kCanvasWidth, kMenuHeight}, 0), {0.0f, -250.0f}, 1.0f);
    SceneObject* bar = kit::Widget(*content, "Bar", Place::Fill());
    bar->AddComponent<ui::Image>()->SetColor(WithAlpha(theme.panelInset, 0.96f));
    // Clips the bar's children to its area, which is what hides the selection background once it
    // has dropped below.
    bar->AddComponent<ui::Mask>();
    kit::Widget(*bar, "Edge",
                Place{glm::vec2(0.0f, 1.0f), glm::vec2(1.0f), glm::vec2(0.5f, 1.0f), glm::vec2(0.0f),
                      glm::vec2(0.0f, 4.0f)})
        ->AddComponent<ui::Image>()
        ->SetColor(WithAlpha(theme.header, 0.9f));

    SceneObject* menuObject = kit::Widget(*content, "MainMenuMgr", Place::Fill());
    menuObject->SetActive(false); // its scene data before its OnEnable
    auto* menu = menuObject->AddComponent<MainMenuMgr>();
    menu->m_rootInstantiate = panels;
    menu->m_strTemplateInventoryBall = kPanelBall;
    menu->m_strTemplateInventoryTune = kPanelTune;
    menu->m_strTemplateInventoryPin = kPanelPin;
    menu->m_strTemplateShop = kPanelShop;
    menu->m_scriptAppearHome = home.main;
    menu->m_scriptAppearLobbyBall = home.showcase;

    // The selection background, hanging from its top edge so that dropped out it is hidden.
    SceneObject* bgObject = kit::Widget(*bar, "SelectBG",
                                        Place{glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f, 1.0f),
                                              glm::vec2(ItemX(2, 2), 98.0f), glm::vec2(270, 196)});
    kit::RoundedImage(*bgObject, theme.primary)->SetRaycastTarget(false);
    auto* bg = bgObject->AddComponent<MainMenuSelectBGCtrl>();
    // The members are listed in the order of the items table below, so that index i means the same
    // item in both. The values come out as -392, -196, 0, 196 and 392. The icons and the indicator
    // use arrays in the same order; a reordered menu has to change all of them.
    float* const bgX[kItemCount] = {&bg->m_fXPosBallActivated, &bg->m_fXPosTuneActivated,
                                    &bg->m_fXPosHomeActivated, &bg->m_fXPosPinActivated,
                                    &bg->m_fXPosShopActivated};
    for (int i = 0; i < kItemCount; ++i)
        *bgX[i] = ItemX(i, i);

    // One row of the menu: either the sprite or the glyph is set and the other is null. The click
    // is a plain function pointer, so the entries cannot capture; the manager is passed in at the
    // call.
    struct Item
    {
        eMAIN_MENU type;
        const char* caption;
        const char* sprite; // or a glyph when null
        const char* glyph;
        void (*click)(MainMenuMgr&);
    };
    // A named string, because the table keeps its c_str(); a temporary would be gone before the
    // loop below reads it.
    const std::string firstBall = "020.texture/010.Bowl/ball_10001";
    const Item items[kItemCount] = {
        {eMAIN_MENU::BALL, "BALLS", firstBall.c_str(), nullptr,
         [](MainMenuMgr& m) { m.OnClick_MENU_BALL_ACTIVATE(); }},
        {eMAIN_MENU::TUNE, "TUNE", nullptr, "\xE2\x9A\x92",
         [](MainMenuMgr& m) { m.OnClick_MENU_TUNE_ACTIVATE(); }},
        {eMAIN_MENU::HOME, "HOME", nullptr, "\xE2\x8C\x82",
         [](MainMenuMgr& m) { m.OnClick_MENU_HOME_ACTIVATE(); }},
        {eMAIN_MENU::PIN, "PINS", kPinIcon, nullptr, [](MainMenuMgr& m) { m.OnClick_MENU_PIN_ACTIVATE(); }},
        {eMAIN_MENU::SHOP, "SHOP", kShopIcon, nullptr,
         [](MainMenuMgr& m) { m.OnClick_MENU_SHOP_ACTIVATE(); }},
    };
    Handle<MainMenuMgr> h(menu);
    // Each item gets its widget, its place for every possible choice, its two looks and its click.
    // It is built inactive and switched on only when its control has all its fields.
    for (int i = 0; i < kItemCount; ++i)
    {
        const Item& item = items[i];
        SceneObject* icon =
            kit::Widget(*bar, item.caption, Place::Center({kItemWidth, kMenuHeight}, {ItemX(i, 2), 0}));
        icon->SetActive(false);
        auto* c = icon->AddComponent<MainMenuIconCtrl>();
        c->m_eIconType = item.type;
        float* const xs[kItemCount] = {&c->m_fXPosBallActivated, &c->m_fXPosTuneActivated,
                                       &c->m_fXPosHomeActivated, &c->m_fXPosPinActivated,
                                       &c->m_fXPosShopActivated};
        // Row i of the layout: where this item stands when item s is chosen. The pins (i = 3)
        // stand at 246 while an item to their left is wide, at 196 when chosen themselves and at
        // 146 when the shop is.
        for (int s = 0; s < kItemCount; ++s)
            *xs[s] = ItemX(i, s);
        c->m_fXPosNONE = ItemX(i, -1);
        // The two looks: small with a muted caption; raised, large and bright when chosen.
        for (const bool selected : {false, true})
        {
            SceneObject* look = kit::Widget(*icon, selected ? "Selected" : "Normal", Place::Fill());
            const float size = selected ? 138.0f : 104.0f;
            const glm::vec2 at(0.0f, selected ? 28.0f : 16.0f);
            if (item.sprite)
                Picture(*look, "Icon", item.sprite, Place::Center({size, size}, at));
            else
            {
                ui::Text* glyph = Centred(
                    kit::Label(*look, "Icon", item.glyph, TextRole::Title, Place::Center({size, size}, at)));
                // The cast cuts the fraction off: 138 * 0.78 gives size 107 for the selected look
                // and 104 * 0.78 gives 81 for the normal one.
                glyph->SetFontSize(int(size * 0.78f));
                glyph->SetColor(selected ? theme.text : theme.textMuted);
            }
            ui::Text* text = Centred(
                kit::Label(*look, "Caption", item.caption, selected ? TextRole::Caption : TextRole::Muted,
                           Place::Bottom({kSelectedWidth, 44}, selected ? 22.0f : 26.0f)));
            text->SetFontSize(selected ? 32 : 26);
            (selected ? c->m_objSelected : c->m_objNormal) = look;
        }
        // Copied out of the table, which lives only until this method returns, while the button
        // keeps its lambda much longer.
        const auto click = item.click;
        Clickable(*icon,
                  [h, click]
                  {
                      if (MainMenuMgr* m = h.Get())
                          click(*m);
                  });
        if (item.type == eMAIN_MENU::BALL)
        {
            // Both marks take the same spot on the ball item and would cover each other if shown
            // together. They start hidden and are handed to the menu manager, which gets the only
            // references kept here.
            SceneObject* fresh = Mark(*icon, "NewBowl", theme.danger, "N", {58, 70});
            SceneObject* upgrade = Mark(*icon, "NewBowl_Upgrade", theme.positive, "\xE2\x96\xB2", {58, 70});
            fresh->SetActive(false);
            upgrade->SetActive(false);
            menu->m_objNewBowl = fresh;
            menu->m_objNewBowl_Upgrade = upgrade;
        }
        icon->SetActive(true);
    }

    // The indicator: a bright line along the bar's top edge over the chosen item.
    SceneObject* indicatorObject =
        kit::Widget(*bar, "Indicator",
                    Place{glm::vec2(0.5f, 1.0f), glm::vec2(0.5f, 1.0f), glm::vec2(0.5f, 1.0f),
                          glm::vec2(ItemX(2, 2), 0.0f), glm::vec2(150, 10)});
    kit::RoundedImage(*indicatorObject, theme.textValue, 0.4f)->SetRaycastTarget(false);
    indicatorObject->SetActive(false);
    // The line reuses the icons' control for its movement, with a type of its own and without the
    // two looks, which stay unset.
    auto* indicator = indicatorObject->AddComponent<MainMenuIconCtrl>();
    indicator->m_eIconType = eMAIN_MENU::INDICATOR;
    float* const ix[kItemCount] = {&indicator->m_fXPosBallActivated, &indicator->m_fXPosTuneActivated,
                                   &indicator->m_fXPosHomeActivated, &indicator->m_fXPosPinActivated,
                                   &indicator->m_fXPosShopActivated};
    // Unlike an icon, the line has no slot of its own but goes to the chosen item's, hence
    // ItemX(s, s) and not a fixed first argument. With nothing chosen it rests at the centre, as
    // ItemX(2, -1) is 432 + 108 - 540 = 0.
    for (int s = 0; s < kItemCount; ++s)
        *ix[s] = ItemX(s, s);
    indicator->m_fXPosNONE = ItemX(2, -1);
    indicatorObject->SetActive(true);
    // Last on purpose: when the manager's OnEnable runs, its panel root, paths, home controls and
    // ball marks are set, and the icons and the indicator are already active.
    menuObject->SetActive(true);
    return ctrl;
}

UICenterNotiMgr* LobbyHomeScreen::BuildToasts()
{
    // Registered here as well, so the toasts work whether or not the bottom menu has been built
    // before.
    RegisterTemplates(Runtime::Current());
    SceneObject* canvas = SceneObject::Create(UICenterNotiMgr::kCanvasName);
    canvas->AddComponent<ui::CanvasScaler>();
    canvas->AddComponent<ui::Canvas>()->SetSortingOrder(30); // over the popups
    auto* mgr = SceneObject::Create("UICenterNotiMgr")->AddComponent<UICenterNotiMgr>();
    mgr->m_canvas = canvas;
    // Centre first, then top: the position in this list is all that tells the two templates apart,
    // so the order has to stay as the manager expects it.
    mgr->m_arrNotiTemplates = {kToastCenter, kToastTop};
    return mgr;
}
} // namespace zorvo
