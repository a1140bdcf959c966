/*
 * Builds the shop's gold section and its buy popup in code and registers both as templates, which
 * has to happen before either is created by name. The panel's frame carries ShopGoldPanel, which
 * lays out the grid from the "GO" rows whenever it is enabled. A tapped slot leaves its row in
 * ShopMgr, and the popup made here reads it back on its own enable. The click listeners hold
 * handles and check them before use.
 */
#include "game/meta/shop/ShopGoldPacks.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimation.h"
#include "game/core/ePOPUP.h"
#include "game/core/ui/PopupFrame.h"
#include "game/core/ui/ScreenKit.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/data/ZorvoNetData.h"
#include "game/meta/shop/ShopGoldBuyPopup.h"
#include "game/meta/shop/ShopGoldSlot.h"
#include "game/shell/PopupCtrl.h"
#include "game/shell/PopupMgr.h"

#include <string>

namespace zorvo
{
ZORVO_CLASS_INFO(ShopGoldPanel)

namespace
{
constexpr const char* kSlotsName = "GoldSlots";
constexpr int kPerRow = 3;
constexpr glm::vec2 kSlotSize{300.0f, 380.0f};
// Distances from slot to slot: with slots of 300 by 380, steps of 320 and 400 leave gaps of 20
// both ways. The y step is negative because the rows run down from the top edge.
constexpr float kXInterval = 320.0f;
constexpr float kYInterval = -400.0f;
// Three full rows; store rows after the ninth get no slot.
constexpr int kMaxSlots = 9;

render::Color Faded(render::Color c, float alpha)
{
    c.a = alpha;
    return c;
}

// Returns its argument, so a label can be made, centred and stored in one expression.
ui::Text* Centred(ui::Text* t)
{
    t->SetAlignment(ui::TextAnchor::MiddleCenter);
    t->SetWrap(false);
    return t;
}

ui::Image* Icon(SceneObject& parent, const kit::Place& place)
{
    auto* image = kit::Widget(parent, "Icon", place)->AddComponent<ui::Image>();
    // Left out of raycasts so that a tap on a slot's picture reaches the slot's button.
    image->SetRaycastTarget(false);
    return image;
}

void MakeSlot(SceneObject& parent, int index, const ZorvoSocket::Store& row)
{
    const kit::UiTheme& theme = kit::Theme();
    // The column runs from -1 to 1 around the centre: index 0 lands at (-320, 0), index 4 at (0,
    // -400) and index 5 at (320, -400).
    const glm::vec2 at(kXInterval * float(index % kPerRow - 1), float(index / kPerRow) * kYInterval);
    SceneObject* slot = kit::Panel(
        parent, "GoldSlot" + std::to_string(index),
        kit::Place{glm::vec2(0.5f, 1.0f), glm::vec2(0.5f, 1.0f), glm::vec2(0.5f, 1.0f), at, kSlotSize},
        theme.panelInset);
    auto* ctrl = slot->AddComponent<ShopGoldSlot>();
    ui::Text* name =
        Centred(kit::Label(*slot, "Name", "", kit::TextRole::Heading, kit::Place::Top({280, 56}, 14)));
    name->SetBestFit(true, 22); // "Mountain of Gold" fits its slot
    ctrl->m_textName = name;
    ctrl->m_imageIcon = Icon(*slot, kit::Place::Center({170, 150}, {0, 30}));
    ui::Text* qty =
        Centred(kit::Label(*slot, "Qty", "", kit::TextRole::Value, kit::Place::Bottom({280, 50}, 100)));
    ctrl->m_textQty = qty;
    SceneObject* priceBand =
        kit::Panel(*slot, "PriceBand", kit::Place::Bottom({260, 76}, 14), theme.positive);
    ctrl->m_textPrice =
        Centred(kit::Label(*priceBand, "Price", "", kit::TextRole::Caption, kit::Place::Fill()));
    // Must follow the handle assignments above: SetInfo writes through them once, and a label
    // whose handle is still unset would stay blank.
    ctrl->SetInfo(row);
    // Rebuild can destroy the slot, so the listener keeps a handle and not the raw pointer.
    Handle<ShopGoldSlot> h(ctrl);
    slot->AddComponent<ui::Button>()->onClick.AddListener(
        [h]
        {
            if (ShopGoldSlot* s = h.Get())
                s->OnClick();
        });
}

SceneObject* MakeShopGoldPopup(SceneObject* parent)
{
    const kit::UiTheme& theme = kit::Theme();
    kit::PopupFrame frame = kit::MakePopupFrame(*parent, "Popup_ShopGold", {860, 900}, "GOLD");
    frame.root->SetActive(false); // wired before its first enable
    auto* ctrl = frame.root->AddComponent<PopupCtrl>();
    ctrl->m_bUseBackground = true;
    // Goes on the same scene object as PopupCtrl, because ShopGoldBuyPopup looks there for the
    // control it closes after a purchase.
    auto* popup = frame.root->AddComponent<ShopGoldBuyPopup>();
    popup->m_textName =
        Centred(kit::Label(*frame.body, "Name", "", kit::TextRole::Heading, kit::Place::Top({780, 64}, 10)));
    popup->m_imageIcon = Icon(*frame.body, kit::Place::Top({260, 220}, 84));
    popup->m_textQty =
        Centred(kit::Label(*frame.body, "Qty", "", kit::TextRole::Value, kit::Place::Top({780, 64}, 318)));
    ui::Text* type = Centred(
        kit::Label(*frame.body, "PriceType", "Price", kit::TextRole::Muted, kit::Place::Top({780, 44}, 392)));
    type->SetColor(theme.textMuted);
    popup->m_textPrice =
        Centred(kit::Label(*frame.body, "Price", "", kit::TextRole::Value, kit::Place::Top({780, 64}, 436)));
    ui::Text* guest = kit::Label(*frame.body, "GuestNotice",
                                 "You are playing as a guest: your gold stays with this guest account.",
                                 kit::TextRole::Muted, kit::Place::Bottom({760, 80}, 0));
    guest->SetAlignment(ui::TextAnchor::MiddleCenter);
    guest->SetWrap(true);
    // The handle is to the scene object and not the text, because OnEnable shows the notice with
    // SetActive.
    popup->m_objGuestNotice = &guest->GetSceneObject();
    ui::Button* buy = kit::AddFooterButton(frame, "Buy", "BUY", kit::ButtonRole::Positive, 360);
    popup->m_buttonBuy = buy;
    Handle<ShopGoldBuyPopup> h(popup);
    buy->onClick.AddListener(
        [h]
        {
            if (ShopGoldBuyPopup* p = h.Get())
                p->OnClick_Buy();
        });
    if (frame.closeButton)
    {
        ctrl->m_objCloseButton = &frame.closeButton->GetSceneObject();
        Handle<PopupCtrl> c(ctrl);
        frame.closeButton->onClick.AddListener(
            [c]
            {
                if (PopupCtrl* p = c.Get())
                    p->Close();
            });
    }
    // Must stay last: OnEnable fills the labels, the picture and the button through the handles
    // set above.
    frame.root->SetActive(true);
    return frame.root;
}
// The SHOP panel behind the bottom menu: the appear control on a root that stays on, its clips on
// the "Content" child, the framed body with its title band, and the gold section.
SceneObject* MakeShopPanel(SceneObject* parent)
{
    const kit::UiTheme& theme = kit::Theme();
    SceneObject* root = kit::Widget(*parent, "Shop", kit::Place::Fill());
    SceneObject* content = kit::Widget(*root, "Content", kit::Place::Fill());
    content->SetActive(false); // its components start once the whole panel is made
    ui::AddAppearClips(*content->AddComponent<ui::UIAnimation>(), 0.25f);
    root->AddComponent<UIAppearCtrl>()->m_fDelayDeactive = 0.3f;
    SceneObject* frame =
        kit::Panel(*content, "Frame", kit::Place::Fill(30, 30, 24, 24), Faded(theme.panel, 0.96f));
    SceneObject* band =
        kit::Panel(*frame, "TitleBand", kit::Place::Top({1020, theme.headerHeight}, 0), theme.header);
    ui::Text* title = kit::Label(*band, "Title", "SHOP", kit::TextRole::Title, kit::Place::Fill());
    title->SetAlignment(ui::TextAnchor::MiddleCenter);
    ui::Text* head = kit::Label(*frame, "GoldHeading", "GOLD PACKS", kit::TextRole::Heading,
                                kit::Place::Top({960, 60}, theme.headerHeight + 30));
    head->SetAlignment(ui::TextAnchor::MiddleCenter);
    // Sits on the frame because Rebuild hangs the slot container under its own scene object.
    frame->AddComponent<ShopGoldPanel>();
    return root;
}
} // namespace

// Replaces the whole container instead of updating slots, so added, removed or reordered store
// rows need no matching.
void ShopGoldPanel::Rebuild()
{
    SceneObject& frame = GetSceneObject();
    if (SceneObject* old = frame.FindChild(kSlotsName))
    {
        // Renamed first, so that a lookup by kSlotsName cannot return the outgoing container if it
        // is still a child for a while.
        old->SetName("GoldSlots (old)");
        SceneObject::Destroy(old);
    }
    // The heading starts at headerHeight + 30 and is 60 high, so a top inset of headerHeight + 110
    // leaves 20 below it.
    SceneObject* slots =
        kit::Widget(frame, kSlotsName, kit::Place::Fill(0, 0, kit::Theme().headerHeight + 110, 0));
    // Without net data the container stays empty until the next Rebuild.
    if (!ZorvoNetData::Static)
        return;
    int index = 0;
    for (const ZorvoSocket::Store& row : ZorvoNetData::SHOP_INFO().GetStoreData("GO"))
        if (index < kMaxSlots)
            MakeSlot(*slots, index++, row);
}

void RegisterShopScreens(Runtime& runtime, PopupMgr* popups)
{
    runtime.RegisterTemplate(kPanelShop, &MakeShopPanel);
    if (popups == nullptr)
        return;
    runtime.RegisterTemplate(kShopGoldPopupTemplate, &MakeShopGoldPopup);
    // Grown only when too short, so templates already registered for other popups keep their
    // places.
    if (popups->m_arrPopupTemplates.size() < static_cast<size_t>(ePOPUP::END))
        popups->m_arrPopupTemplates.resize(static_cast<size_t>(ePOPUP::END));
    popups->m_arrPopupTemplates[static_cast<size_t>(ePOPUP::SHOP_GOLD)] = kShopGoldPopupTemplate;
}
} // namespace zorvo
