/*
 * Builds the inventory's panels and popups in code, widget by widget, and registers the builders
 * as templates. Each builder makes its object tree, adds the managing component, stores the
 * widgets in that component's handles and binds the buttons to its methods. The object that holds
 * the manager stays inactive meanwhile and is switched on last, so the manager starts with its
 * handles and templates in place. Panels return the root that carries the appear control, popups
 * the root of their frame. Register ties the builders to their paths and to the popup kinds.
 */
#include "game/meta/inventory/InventoryScreens.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimation.h"
#include "game/core/ui/FillAmountCtrl.h"
#include "game/core/ui/PopupFrame.h"
#include "game/core/ui/ScreenKit.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/data/ZorvoNetData.h"
#include "game/meta/inventory/BallInventory.h"
#include "game/meta/inventory/PinInventory.h"
#include "game/shell/PopupCtrl.h"
#include "game/shell/PopupMgr.h"

#include <map>
#include <string>
#include <vector>

namespace zorvo
{
namespace
{
using kit::Place;
using kit::TextRole;

// The size of a ball card. The group grid's offset is worked out from kCardH, while the button
// positions in BallInvenGroupMgr are fixed numbers: columns 178 apart leave 10 between cards, rows
// 270 apart leave 14. A larger card needs both changed.
constexpr float kCardW = 168.0f;
constexpr float kCardH = 256.0f;

// Works on a copy, so the theme's own colour keeps its alpha.
render::Color WithAlpha(render::Color c, float a)
{
    c.a = a;
    return c;
}

// Connects a button to a method without arguments. The listener keeps a handle, so a click after
// the target is destroyed does nothing; the button itself must not be null.
template <class C> void Bind(ui::Button* button, C* target, void (C::*method)())
{
    Handle<C> h(target);
    button->onClick.AddListener(
        [h, method]
        {
            if (C* c = h.Get())
                (c->*method)();
        });
}

// Makes a centred label that does not wrap. The size is set after the label is made and so
// overrides the one its role may bring; callers with longer texts turn wrapping on themselves.
ui::Text* Line(SceneObject& parent, std::string name, std::string text, const Place& place, int size,
               TextRole role)
{
    ui::Text* t = kit::Label(parent, std::move(name), std::move(text), role, place);
    t->SetAlignment(ui::TextAnchor::MiddleCenter);
    t->SetWrap(false);
    t->SetFontSize(size);
    return t;
}

// A lobby panel: the appear control on a root that stays on, the clips on its "Content" child.
std::pair<UIAppearCtrl*, SceneObject*> PanelBlock(SceneObject* parent, const char* name)
{
    SceneObject* root = kit::Widget(*parent, name, Place::Fill());
    SceneObject* content = kit::Widget(*root, "Content", Place::Fill());
    content->SetActive(false); // its components start once the whole panel is made
    ui::AddAppearClips(*content->AddComponent<ui::UIAnimation>(), 0.25f);
    auto* appear = root->AddComponent<UIAppearCtrl>();
    appear->m_fDelayDeactive = 0.3f;
    return {appear, content};
}

// The framed body of a panel with its title band; returns the frame.
SceneObject* PanelFrame(SceneObject& content, const char* title)
{
    const kit::UiTheme& theme = kit::Theme();
    SceneObject* frame =
        kit::Panel(content, "Frame", Place::Fill(30, 30, 24, 24), WithAlpha(theme.panel, 0.96f));
    // The ball panel looks this child up by the name "TitleBand" and uses the result unchecked, so
    // the name must stay the same in both places.
    SceneObject* band =
        kit::Panel(*frame, "TitleBand", Place::Top({1020, theme.headerHeight}, 0), theme.header);
    Line(*band, "Title", title, Place::Fill(), 48, TextRole::Title);
    return frame;
}

BallBtnCtrl* BallCard(SceneObject& parent, int index)
{
    return BallBtnCtrl::Make(parent, "Ball" + std::to_string(index), Place::Center({kCardW, kCardH}));
}

// The groups of the list: the balls of the table (not basic) by their tour, ids in order.
std::map<int, std::vector<int>> Groups()
{
    // An ordered map, so the panel lists the tours in ascending order.
    std::map<int, std::vector<int>> groups;
    if (ZorvoNetData::Static == nullptr)
        return groups;
    for (const auto& [id, levels] : ZorvoNetData::BALL_INFO().m_dicTotalBallInfo)
    {
        // Basic balls have their own row. A ball without level 1 has no tour to read here, and the
        // check also keeps levels.at(1) below from throwing.
        if (BallInvenMgr::IsBasicBowl(id) || levels.find(1) == levels.end())
            continue;
        groups[levels.at(1).tour].push_back(id);
    }
    return groups;
}

// Makes a popup's frame with its PopupCtrl, which is handed back through ctrl, and binds the close
// button if the frame has one. The root is returned inactive: the caller must switch it on once
// its own components are wired.
kit::PopupFrame PopupFrame(SceneObject* parent, const char* name, glm::vec2 size, const char* title,
                           PopupCtrl*& ctrl)
{
    kit::PopupFrame frame = kit::MakePopupFrame(*parent, name, size, title, true);
    frame.root->SetActive(false);
    ctrl = frame.root->AddComponent<PopupCtrl>();
    ctrl->m_bUseBackground = true;
    if (frame.closeButton)
        Bind(frame.closeButton, ctrl, &PopupCtrl::Close);
    return frame;
}

// The text is a child of the returned object, so switching that object on or off shows or hides
// the whole caption.
SceneObject* Caption(SceneObject& parent, std::string name, const char* text, const Place& place)
{
    SceneObject* o = kit::Widget(parent, std::move(name), place);
    Line(*o, "Text", text, Place::Fill(), 28, TextRole::Muted);
    return o;
}
} // namespace

// --- the ball panel

SceneObject* InventoryScreens::MakeBallPanel(SceneObject* parent)
{
    const kit::UiTheme& theme = kit::Theme();
    auto [appear, content] = PanelBlock(parent, "InventoryBall");
    SceneObject* frame = PanelFrame(*content, "MY BALLS");
    auto* mgr = content->AddComponent<BallInvenMgr>();
    // Placed in the title band 20 from its right edge, as a child of the band so that it moves
    // with it.
    ui::Button* help = kit::MakeButton(*frame->FindChild("TitleBand"), "Info", "?",
                                       kit::ButtonRole::Secondary, Place::Right({84, 84}, 20));
    Bind(help, mgr, &BallInvenMgr::OnClick_Info);

    // The tabbed top bar: a tab per slot, the focused slot's ball, a tool tip per tab.
    SceneObject* top = kit::Widget(*frame, "TopBar", Place::Top({980, 380}, theme.headerHeight + 14));
    auto* bar = top->AddComponent<BallInvenTopMgr2>();
    const char* tabNames[2] = {"1st Ball", "2nd Ball"};
    // Index 0 is the first slot and 1 the second in all three arrays filled below; SetTabs and
    // CheckToolTip depend on that order.
    for (int i = 0; i < 2; ++i)
    {
        const float x = i == 0 ? -250.0f : 250.0f;
        ui::Button* tab = kit::MakeButton(*top, std::string("Tab") + std::to_string(i + 1), tabNames[i],
                                          kit::ButtonRole::Secondary, Place::Center({300, 84}, {x, 140}));
        SceneObject* selected =
            kit::Panel(tab->GetSceneObject(), "Selected", Place::Fill(-6), WithAlpha(theme.primary, 0.55f));
        // The highlight covers its tab, extending 6 beyond each side, so it must let the tap
        // through to the button.
        selected->GetComponent<ui::Image>()->SetRaycastTarget(false);
        Bind(tab, bar, i == 0 ? &BallInvenTopMgr2::OnClick_FirstTab : &BallInvenTopMgr2::OnClick_SecondTab);
        SceneObject* under = kit::Panel(*top, std::string("Focus") + std::to_string(i + 1),
                                        Place::Center({300, 8}, {x, 92}), theme.primary);
        // The tip stands on the side away from its tab: tab 1 at x = -250 has its tip at x = 300.
        // At 330 wide it starts at x = 135, clear of the ball card, which ends at x = 84.
        SceneObject* tip = kit::Panel(*top, std::string("ToolTip") + std::to_string(i + 1),
                                      Place::Center({330, 120}, {i == 0 ? 300.0f : -300.0f, -60}),
                                      WithAlpha(theme.panelInset, 0.95f));
        Line(*tip, "Text", "Tap a ball below to\nput it in this slot.", Place::Fill(10), 24, TextRole::Body)
            ->SetWrap(true);
        bar->m_arrObjTab_Selected[size_t(i)] = selected;
        bar->m_arrObjTab[size_t(i)] = under;
        bar->m_arrObjToolTip[size_t(i)] = tip;
    }
    bar->m_transInstantiate = kit::Widget(*top, "Slot", Place::Center({kCardW, kCardH}, {0, -60}));
    // Fills the "Slot" widget, so the card's size and place come from that widget and not from the
    // button.
    bar->m_template = [](SceneObject& p, int) { return BallBtnCtrl::Make(p, "TopBall", Place::Fill()); };

    // The list: the basic row, then the groups.
    const float listTop = theme.headerHeight + 14 + 380 + 10;
    ui::ScrollView* scroll = ui::CreateScrollView("List", frame, {980, 1432 - listTop - 20}, 0.0f);
    ui::RectTransform& rt = ui::RectOf(scroll->GetSceneObject());
    rt.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rt.SetPivot({0.5f, 1.0f});
    // The anchor and pivot are both at the top centre, so the negative y is the distance from the
    // frame's top to the list's upper edge.
    rt.SetAnchoredPosition({0.0f, -listTop});
    scroll->movementType = ui::MovementType::Elastic;
    SceneObject* list = &scroll->GetContent()->GetSceneObject();

    // y is the running distance from the top of the list's content. Each block is placed at y and
    // then adds its own height, and the final value becomes the content's height.
    float y = 10.0f;
    SceneObject* basicRow = kit::Widget(*list, "Basic", Place::Top({960, 330}, y));
    Line(*basicRow, "Title", "BASIC BALLS", Place::Top({600, 50}, 0), 30, TextRole::Heading);
    auto* basics = basicRow->AddComponent<BallInvenBasicBallMgr>();
    basics->m_parent[0] = kit::Widget(*basicRow, "Place1", Place::Top({kCardW, kCardH}, 60));
    basics->m_parent[1] = kit::Widget(*basicRow, "Place2", Place::Top({kCardW, kCardH}, 60));
    // Place::Top leaves both at the centre, so they are set apart here. The places at -89 and 89
    // line up with the two middle columns of the groups below.
    ui::RectOf(*basics->m_parent[0].Get()).SetAnchoredPosition({-89.0f, -60.0f});
    ui::RectOf(*basics->m_parent[1].Get()).SetAnchoredPosition({89.0f, -60.0f});
    basics->m_template = [](SceneObject& p, int k)
    { return BallBtnCtrl::Make(p, "Ball" + std::to_string(k + 1), Place::Fill()); };
    y += 330.0f;

    for (const auto& [tour, ids] : Groups())
    {
        // Rounds up to whole rows of four: 5 ids give (5 + 3) / 4 = 2 rows and a height of 60 +
        // 540 + 10 = 610. The 60 leaves room for the title.
        const int rows = (static_cast<int>(ids.size()) + 3) / 4;
        const float height = 60.0f + 270.0f * float(rows) + 10.0f;
        SceneObject* groupObject =
            kit::Widget(*list, "Group" + std::to_string(tour), Place::Top({960, height}, y));
        // Starts 50 below the group's top so that the title stays outside the tinted area, and
        // lets touches through to the list.
        kit::Panel(*groupObject, "Back", Place::Fill(0, 0, 50, 0), WithAlpha(theme.panelInset, 0.6f))
            ->GetComponent<ui::Image>()
            ->SetRaycastTarget(false);
        auto* group = groupObject->AddComponent<BallInvenGroupMgr>();
        // The ids are copied in while the content is inactive; the group makes its buttons from
        // them when it is first enabled.
        group->m_arrBowlID = ids;
        group->m_iGroupIndex = tour;
        group->m_textGroup = Line(*groupObject, "Title", "", Place::Top({600, 50}, 0), 30, TextRole::Heading);
        // The grid has no height, so its centre is its top edge, 60 + 128 + 85.9 = 273.9 down. The
        // first row is 85.9 above that, at 188, which puts the cards' upper edge 128 higher, at
        // 60, just below the title.
        group->m_parent =
            kit::Widget(*groupObject, "Grid", Place::Top({960, 0}, 60.0f + kCardH * 0.5f + 85.9f));
        group->m_template = BallCard;
        y += height + 10.0f;
    }
    // Only the height changes, to the sum of all the blocks. With one group of 5 balls that is 10
    // + 330 + 610 + 10 = 960; without this the list could not scroll to its end.
    ui::RectTransform& listRect = ui::RectOf(*list);
    listRect.SetSizeDelta({listRect.GetSizeDelta().x, y});
    // Comes last because enabling runs the managers' Create, which makes no buttons while the
    // template is unset.
    content->SetActive(true);
    return &appear->GetSceneObject();
}

// --- the ball popups

namespace
{
// The captions of the swap button and the swap button itself.
void SwapButton(SceneObject& parent, const Place& place, Handle<SceneObject>& first,
                Handle<SceneObject>& second, std::function<void()> click)
{
    ui::Button* swap = kit::MakeButton(parent, "Swap", "", kit::ButtonRole::Secondary, place);
    first = Caption(swap->GetSceneObject(), "ViewFirst", "View 1st Ball", Place::Fill());
    second = Caption(swap->GetSceneObject(), "ViewSecond", "View 2nd Ball", Place::Fill());
    swap->onClick.AddListener(std::move(click));
}
} // namespace

SceneObject* InventoryScreens::MakeBallInfoPopup(SceneObject* parent)
{
    PopupCtrl* ctrl = nullptr;
    kit::PopupFrame frame = PopupFrame(parent, "Popup_BallInfo", {640, 1460}, "BALL", ctrl);
    auto* mgr = frame.root->AddComponent<BallInfoPopupMgr>();
    mgr->m_scriptBowlInfo = BallInfoCtrl::Make(*frame.body, "Info", Place::Top({460, 960}, 10));
    // The click is a std::function that lives in the button, so it keeps a handle to the manager
    // and not the raw pointer.
    Handle<BallInfoPopupMgr> h(mgr);
    SwapButton(*frame.body, Place::Bottom({360, 84}, 4), mgr->m_objTextViewFirstBowl,
               mgr->m_objTextViewSecondBowl,
               [h]
               {
                   if (BallInfoPopupMgr* m = h.Get())
                       m->OnClick_SwitchFirstSecondBall();
               });
    // Footer and frame close buttons end in the same PopupCtrl::Close: the frame's is bound to it
    // directly, this one goes through the manager, which looks the control up.
    Bind(kit::AddFooterButton(frame, "Close", "CLOSE", kit::ButtonRole::Secondary, 300), mgr,
         &BallInfoPopupMgr::OnClick_Close);
    frame.root->SetActive(true);
    return frame.root;
}

SceneObject* InventoryScreens::MakeBallComparePopup(SceneObject* parent)
{
    const kit::UiTheme& theme = kit::Theme();
    PopupCtrl* ctrl = nullptr;
    kit::PopupFrame frame = PopupFrame(parent, "Popup_BallCompare", {1040, 1500}, "COMPARE", ctrl);
    auto* mgr = frame.root->AddComponent<BallComparePopupMgr>();
    // Each panel is 460 wide, so the left one covers x from -480 to -20 and the right one from 20
    // to 480. The divider stands in the gap of 40 between them.
    mgr->m_scriptBowlInfo_Left =
        BallInfoCtrl::Make(*frame.body, "Left", Place::Center({460, 960}, {-250, 50}));
    mgr->m_scriptBowlInfo_Right =
        BallInfoCtrl::Make(*frame.body, "Right", Place::Center({460, 960}, {250, 50}));
    kit::Panel(*frame.body, "Divider", Place::Center({4, 900}, {0, 50}), WithAlpha(theme.textMuted, 0.3f));
    Handle<BallComparePopupMgr> h(mgr);
    SwapButton(*frame.body, Place::Bottom({360, 84}, 4), mgr->m_objTextViewFirstBowl,
               mgr->m_objTextViewSecondBowl,
               [h]
               {
                   if (BallComparePopupMgr* m = h.Get())
                       m->OnClick_SwitchFirstSecondBall();
               });
    // Both buttons are made, but Show leaves only one of them on: select when the ball can go into
    // the focused slot, otherwise close.
    ui::Button* select = kit::AddFooterButton(frame, "Select", "SELECT", kit::ButtonRole::Primary, 320);
    ui::Button* close = kit::AddFooterButton(frame, "Close", "CLOSE", kit::ButtonRole::Secondary, 320);
    Bind(select, mgr, &BallComparePopupMgr::OnClick_Select);
    Bind(close, mgr, &BallComparePopupMgr::OnClick_Close);
    mgr->m_objBtnSelect = &select->GetSceneObject();
    mgr->m_objBtnClose = &close->GetSceneObject();
    // Has its place in the footer's centre and starts off; the equip reply turns it on and the
    // select button off.
    SceneObject* selected = kit::Panel(*frame.footer, "Selected", Place::Center({320, 84}), theme.positive);
    Line(*selected, "Text", "EQUIPPED", Place::Fill(), 32, TextRole::Caption);
    selected->SetActive(false);
    mgr->m_objSelected = selected;
    frame.root->SetActive(true);
    return frame.root;
}

// A popup with fixed text and no manager of its own, so its OK button is bound straight to the
// popup control.
SceneObject* InventoryScreens::MakeBallTypePopup(SceneObject* parent)
{
    PopupCtrl* ctrl = nullptr;
    kit::PopupFrame frame = PopupFrame(parent, "Popup_BallType", {900, 900}, "BALL TYPES", ctrl);
    ui::Text* text = Line(*frame.body, "Message",
                          "S  Straight: rolls true to the arrow.\n\nP  Power: hits the pins harder.\n\n"
                          "B  Bounce: scatters the pins it meets.\n\nCollect a ball's cards to level it up: "
                          "every level adds weight, power or curve.",
                          Place::Fill(40), 30, TextRole::Body);
    text->SetWrap(true);
    text->SetAlignment(ui::TextAnchor::MiddleLeft);
    Bind(kit::AddFooterButton(frame, "OK", "OK", kit::ButtonRole::Primary, 300), ctrl, &PopupCtrl::Close);
    frame.root->SetActive(true);
    return frame.root;
}

// --- the pin panel and its popups

namespace
{
// The amount group: a gauge with the amount over it.
SceneObject* AmountGauge(SceneObject& parent, const Place& place, Handle<ui::Text>& amount,
                         Handle<FillAmountCtrl>& gauge)
{
    const kit::UiTheme& theme = kit::Theme();
    SceneObject* group = kit::Panel(parent, "Amount", place, theme.panelInset);
    auto* fill = kit::Widget(*group, "Fill", Place::Fill(3))->AddComponent<ui::Image>();
    // The image must be of the filled type with a horizontal method for the fill amount to act as
    // a bar. It starts at 0, so the gauge is empty until an amount is set.
    fill->SetType(ui::ImageType::Filled);
    fill->SetFillMethod(render::FillMethod::Horizontal);
    fill->SetColor(theme.positive);
    fill->SetRaycastTarget(false);
    fill->SetFillAmount(0.0f);
    auto* ctrl = group->AddComponent<FillAmountCtrl>();
    ctrl->m_imgProgress = fill;
    gauge = ctrl;
    // Made after the fill so that the number is drawn on top of the bar.
    amount = Line(*group, "Text", "", Place::Fill(), 24, TextRole::Value);
    return group;
}
} // namespace

// Makes one pin card whose whole area is the button. The root takes the touches, while the icon
// and the in-use band let them through, so a tap on either still reaches OnClick.
PinItemCtrl* PinItemCtrl::Make(SceneObject& parent, std::string name)
{
    const kit::UiTheme& theme = kit::Theme();
    SceneObject* root = kit::Widget(parent, std::move(name), Place::Center({168, 256}));
    kit::RoundedImage(*root, theme.row, 1.0f)->SetRaycastTarget(true);
    auto* button = root->AddComponent<ui::Button>();
    auto* ctrl = root->AddComponent<PinItemCtrl>();
    auto* icon = kit::Widget(*root, "Icon", Place::Top({132, 132}, 16))->AddComponent<ui::Image>();
    icon->SetRaycastTarget(false);
    ctrl->m_imgIcon = icon;
    ctrl->m_textName = Line(*root, "Name", "", Place::Bottom({160, 34}, 54), 22, TextRole::Heading);
    // The "FREE" label and the amount gauge have the same place and size, so they must not be
    // shown together.
    SceneObject* number = kit::Widget(*root, "Number", Place::Bottom({150, 34}, 12));
    Line(*number, "Text", "FREE", Place::Fill(), 24, TextRole::Muted);
    ctrl->m_objNumber = number;
    ctrl->m_objAmount =
        AmountGauge(*root, Place::Bottom({150, 34}, 12), ctrl->m_textAmount, ctrl->m_scriptGauge);
    SceneObject* inUse = kit::Panel(*root, "InUse", Place::Top({150, 34}, 6), theme.primary);
    Line(*inUse, "Text", "IN USE", Place::Fill(), 22, TextRole::Caption);
    inUse->GetComponent<ui::Image>()->SetRaycastTarget(false);
    inUse->SetActive(false);
    ctrl->m_objInUse = inUse;
    Bind(button, ctrl, &PinItemCtrl::OnClick);
    return ctrl;
}

SceneObject* InventoryScreens::MakePinPanel(SceneObject* parent)
{
    auto [appear, content] = PanelBlock(parent, "InventoryPin");
    SceneObject* frame = PanelFrame(*content, "MY PINS");
    Line(*frame, "Hint", "Pin sets pay a coin bonus on every match you win or lose.",
         Place::Top({960, 50}, kit::Theme().headerHeight + 16), 26, TextRole::Muted);
    // The buttons sit around the grid's centre: four a row, rows 274 apart from 476 above it.
    SceneObject* grid =
        kit::Widget(*frame, "Grid", Place::Top({960, 10}, kit::Theme().headerHeight + 80 + 128 + 476));
    auto* mgr = content->AddComponent<PinInvenMgr>();
    mgr->m_parent = grid;
    mgr->m_template = [](SceneObject& p, int i) { return PinItemCtrl::Make(p, "Pin" + std::to_string(i)); };
    // The manager's parent and template are set by now; enabling the content any earlier would
    // start it without them.
    content->SetActive(true);
    return &appear->GetSceneObject();
}

SceneObject* InventoryScreens::MakePinPurchasePopup(SceneObject* parent)
{
    const kit::UiTheme& theme = kit::Theme();
    PopupCtrl* ctrl = nullptr;
    kit::PopupFrame frame = PopupFrame(parent, "Popup_PinPurchase", {960, 1300}, "PIN SET", ctrl);
    auto* mgr = frame.root->AddComponent<PinPurchasePopupMgr>();
    SceneObject& body = *frame.body;
    auto* icon = kit::Widget(body, "Icon", Place::Top({200, 200}, 10))->AddComponent<ui::Image>();
    icon->SetRaycastTarget(false);
    mgr->m_imgIcon = icon;
    mgr->m_textName = Line(body, "Name", "", Place::Top({800, 56}, 220), 40, TextRole::Heading);
    // Fills two of the manager's handles by reference, and the returned group is the third, so the
    // manager can hide gauge and number together.
    mgr->m_objAmount = AmountGauge(body, Place::Top({420, 44}, 290), mgr->m_textAmount, mgr->m_scriptGauge);
    SceneObject* noPins = kit::Widget(body, "NoPins", Place::Top({800, 40}, 340));
    Line(*noPins, "Text", "You have none of these yet.", Place::Fill(), 26, TextRole::Muted);
    mgr->m_objNoPins = noPins;
    ui::Text* bonus = Line(body, "Bonus", "", Place::Top({800, 100}, 390), 32, TextRole::Value);
    bonus->SetWrap(true);
    mgr->m_textBonus = bonus;
    // Three offers side by side at x = -280, 0 and 280; at 260 wide they leave gaps of 20. They
    // enter m_arrSlot from left to right, so a slot's index is also its place on the screen.
    for (int i = 0; i < 3; ++i)
    {
        SceneObject* slot =
            kit::Panel(body, "Set" + std::to_string(i + 1),
                       Place::Center({260, 300}, {-280.0f + 280.0f * float(i), -190.0f}), theme.row);
        slot->GetComponent<ui::Image>()->SetRaycastTarget(true);
        auto* button = slot->AddComponent<ui::Button>();
        auto* s = slot->AddComponent<PinPurchaseSlotCtrl>();
        auto* setIcon = kit::Widget(*slot, "Icon", Place::Top({120, 120}, 16))->AddComponent<ui::Image>();
        setIcon->SetRaycastTarget(false);
        s->m_button = button;
        s->m_imgIcon = setIcon;
        s->m_textCount = Line(*slot, "Count", "", Place::Top({240, 44}, 146), 30, TextRole::Heading);
        SceneObject* price = kit::Panel(*slot, "Price", Place::Bottom({200, 60}, 16), theme.primary);
        // The price band lies on top of the slot's button, so it must not take the touch itself.
        price->GetComponent<ui::Image>()->SetRaycastTarget(false);
        s->m_textPrice = Line(*price, "Text", "", Place::Fill(), 30, TextRole::Value);
        Bind(button, s, &PinPurchaseSlotCtrl::OnClick);
        mgr->m_arrSlot.emplace_back(s);
    }
    ui::Button* select = kit::AddFooterButton(frame, "Select", "SELECT", kit::ButtonRole::Primary, 320);
    Bind(select, mgr, &PinPurchasePopupMgr::OnClick_Select);
    mgr->m_objBtnSelect = &select->GetSceneObject();
    // Shares the footer with the select button; both are handed to the manager, which can switch
    // them separately.
    SceneObject* selected = kit::Panel(*frame.footer, "Selected", Place::Center({320, 96}), theme.positive);
    Line(*selected, "Text", "IN USE", Place::Fill(), 32, TextRole::Caption);
    mgr->m_objBtnSelected = selected;
    frame.root->SetActive(true);
    return frame.root;
}

SceneObject* InventoryScreens::MakeShopPinPopup(SceneObject* parent)
{
    PopupCtrl* ctrl = nullptr;
    kit::PopupFrame frame = PopupFrame(parent, "Popup_ShopPin", {800, 900}, "BUY PINS", ctrl);
    // This popup's own component holds the handles and handles the purchase button, while the
    // frame's close button goes to the popup control.
    auto* popup = frame.root->AddComponent<PinBuyPopup>();
    SceneObject& body = *frame.body;
    auto* icon = kit::Widget(body, "Icon", Place::Top({180, 180}, 10))->AddComponent<ui::Image>();
    icon->SetRaycastTarget(false);
    popup->m_imgIcon = icon;
    popup->m_textName = Line(body, "Name", "", Place::Top({700, 56}, 200), 38, TextRole::Heading);
    popup->m_textCount = Line(body, "Count", "", Place::Top({700, 50}, 260), 34, TextRole::Value);
    // A separate object around the note, so it can be hidden as a whole when it does not apply.
    SceneObject* guest = kit::Widget(body, "Guest", Place::Top({700, 90}, 320));
    Line(*guest, "Text",
         "You are playing as a guest: link your account\nin the options to keep your purchases.",
         Place::Fill(), 24, TextRole::Muted)
        ->SetWrap(true);
    popup->m_objGuest = guest;
    // The button is made with an empty caption because its label is the price text added below,
    // which the popup reaches through m_textPrice.
    ui::Button* buy = kit::AddFooterButton(frame, "Buy", "", kit::ButtonRole::Positive, 360);
    popup->m_textPrice = Line(buy->GetSceneObject(), "Price", "", Place::Fill(), 38, TextRole::Value);
    popup->m_btnBuy = buy;
    Bind(buy, popup, &PinBuyPopup::OnClick_Buy);
    frame.root->SetActive(true);
    return frame.root;
}

// --- registration

void InventoryScreens::Register(Runtime& runtime, PopupMgr* popups)
{
    // The two panels are registered even without a popup manager; the null check after them skips
    // only the popups.
    runtime.RegisterTemplate(kPanelBall, &MakeBallPanel);
    runtime.RegisterTemplate(kPanelPin, &MakePinPanel);
    if (popups == nullptr)
        return;
    struct Entry
    {
        ePOPUP kind;
        const char* path;
        SceneObject* (*make)(SceneObject*);
    };
    // Ties each popup kind to its path and its builder. A new inventory popup needs a row here, or
    // its kind gets no template from this function.
    const Entry entries[] = {
        {ePOPUP::BALL_INFO, kPopupBallInfo, &MakeBallInfoPopup},
        {ePOPUP::BALL_INFO_COMPARE, kPopupBallCompare, &MakeBallComparePopup},
        {ePOPUP::BALL_TYPE, kPopupBallType, &MakeBallTypePopup},
        {ePOPUP::PIN_PURCHASE, kPopupPinPurchase, &MakePinPurchasePopup},
        {ePOPUP::SHOP_PIN, kPopupShopPin, &MakeShopPinPopup},
    };
    // The array is indexed by popup kind, so it must reach up to END before the writes below. It
    // only ever grows, which keeps the entries set elsewhere for other kinds.
    if (popups->m_arrPopupTemplates.size() < static_cast<size_t>(ePOPUP::END))
        popups->m_arrPopupTemplates.resize(static_cast<size_t>(ePOPUP::END));
    for (const Entry& e : entries)
    {
        // The same path goes to the runtime with its builder and to the popup array at its kind,
        // so the kind leads to the path and the path to the builder.
        runtime.RegisterTemplate(e.path, e.make);
        popups->m_arrPopupTemplates[static_cast<size_t>(e.kind)] = e.path;
    }
}
} // namespace zorvo
