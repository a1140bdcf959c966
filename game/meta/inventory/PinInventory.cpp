/*
 * Shows the pins a player can use and carries a purchase or an equip from a tap to the server's
 * answer. A tap on a pin button stores that pin's id, name and icon in PinInvenMgr's shared
 * statics and asks by event for the detail popup, which reads them when it starts. A tap on one of
 * its sale sets stores the set's id, price, count text and quantity the same way and asks for the
 * confirm popup. Requests and answers travel as broadcast events, so the statics must be filled
 * before the broadcast that relies on them.
 */
#include "game/meta/inventory/PinInventory.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/WyEventListener.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/core/ui/FillAmountCtrl.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoTableManager.h"
#include "game/shell/PopupCtrl.h"

#include <algorithm>

namespace zorvo
{
ZORVO_CLASS_INFO(PinInvenMgr)
// Handlers found by name: keep as written.
// clang-format off
ZORVO_CLASS_INFO(PinItemCtrl,
    ZORVO_HANDLER(EVENT_NET_RECEIVE_LOBBY_EQUIP_PINS)
    ZORVO_HANDLER(EVENT_UI_REFRESH_PIN_AMOUNT))
ZORVO_CLASS_INFO(PinPurchaseSlotCtrl,
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_BUY_PIN)
    ZORVO_HANDLER(EVENT_NET_RECEIVE_LOBBY_BUY_PINS))
ZORVO_CLASS_INFO(PinPurchasePopupMgr,
    ZORVO_HANDLER(EVENT_NET_RECEIVE_LOBBY_EQUIP_PINS)
    ZORVO_HANDLER(EVENT_UI_REFRESH_PIN_AMOUNT)
    ZORVO_HANDLER(EVENT_UI_REFRESH_PIN_EQUIPMENT)
    ZORVO_HANDLER(EVENT_POPUP_CLOSE))
ZORVO_CLASS_INFO(PinBuyPopup,
    ZORVO_HANDLER(EVENT_NET_RECEIVE_LOBBY_BUY_PINS))
// clang-format on

namespace
{
// String table ids. The bonus and set count texts are resolved here through Text(), while the gold
// and cap messages go out as bare ids with the common popup event.
constexpr int kTextLoseBonus = 10118;
constexpr int kTextWinBonus = 10119;
constexpr int kTextSetCount = 10120;
constexpr int kTextNotEnoughGold = 10228;
constexpr int kTextPinCap = 60002;
constexpr float kGaugeSeconds = 1.0f;
const render::Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const render::Color kRed = render::Rgba8(0xFF4D4DFF);

// A handle that resolves to nothing is skipped, so callers can pass optional parts of a layout
// without checking them first.
void SetOn(const Handle<SceneObject>& o, bool on)
{
    if (SceneObject* object = o.Get())
        object->SetActive(on);
}

void SetText(const Handle<ui::Text>& t, const std::string& s)
{
    if (ui::Text* text = t.Get())
        text->SetText(s);
}

std::string Text(int id, const ValueList& args = {})
{
    if (ZorvoTableManager::Static == nullptr)
        return {};
    return args.empty() ? ZorvoTableManager::Static->GetString(id)
                        : ZorvoTableManager::Static->GetString(id, args);
}

// Without net data the balance counts as 0, so any positive price is drawn red and the confirm
// popup refuses the purchase.
int64_t Gold()
{
    return ZorvoNetData::Static ? ZorvoNetData::PROFILE().gold() : 0;
}

std::string AmountText(int amount)
{
    return std::to_string(amount) + " / " + std::to_string(PinInvenMgr::MaxAmount);
}

// The gauge from the previous share to the current one over 1 s, only when the share changed.
void AnimateAmount(FillAmountCtrl* gauge, int previous, int current)
{
    const float from = float(previous) / float(PinInvenMgr::MaxAmount);
    const float to = float(current) / float(PinInvenMgr::MaxAmount);
    if (gauge && from != to)
        gauge->RefreshFillAmount(from, to, kGaugeSeconds, false);
}

// Looks up through the parents for the popup controller, so the component may sit anywhere below
// it.
void ClosePopupOf(Component& c)
{
    if (PopupCtrl* popup = c.GetSceneObject().GetComponentInParent<PopupCtrl>())
        popup->Close();
}
} // namespace

// --- the panel

std::shared_ptr<const render::Image> PinInvenMgr::PinSprite(int iPinID)
{
    if (ZorvoNetData::Static == nullptr)
        return nullptr;
    const std::optional<std::string> name = ZorvoNetData::PINSHOP_INFO().GetPinIconName(iPinID);
    if (!name || name->empty())
        return nullptr;
    return ZorvoResourceManager::GetPinIconFromResources(*name).image;
}

std::string PinInvenMgr::PinName(int iPinID)
{
    return ZorvoTableManager::Static ? ZorvoTableManager::Static->GetString(iPinID) : std::string();
}

// The stored amount is unsigned. Capping it at 2^30 before the cast keeps the int from turning
// negative and leaves headroom when a set's quantity is added in the purchase check.
int PinInvenMgr::OwnedAmount(int iPinID)
{
    if (ZorvoNetData::Static == nullptr)
        return 0;
    return static_cast<int>(
        std::min<uint32_t>(ZorvoNetData::PROFILE().invenPin.GetPinAmount(iPinID), 1u << 30));
}

int PinInvenMgr::EquipedPin()
{
    return ZorvoNetData::Static ? ZorvoNetData::PROFILE().invenPin.GetEquipedPinID() : DefaultPinID;
}

// The statics are filled before the broadcast because the detail popup takes no arguments and
// reads them in Show(). From here on m_iPinID means the pin being looked at, no longer the
// equipped one, until SetAllPinItemInfos() resets it.
void PinInvenMgr::OpenPinPurchasePopup(int iPinID, const std::string& strPinName)
{
    m_iPinID = iPinID;
    m_strPinName = strPinName;
    m_sprSelectedPin = PinSprite(iPinID);
    WyEventListener::Broadcast("EVENT_UI_OPEN_POPUP", {ePOPUP::PIN_PURCHASE});
}

// Builds the buttons once: a list that already has entries ends the call, so OnEnable() can call
// this each time the panel is shown.
void PinInvenMgr::Create()
{
    if (!m_listButton.empty() || !m_template)
        return;
    SceneObject* parent = m_parent.Get();
    if (parent == nullptr)
        return;
    const int offered = ZorvoNetData::Static ? ZorvoNetData::PINSHOP_INFO().GetTotalShopPinCount() : 0;
    static constexpr float kX[4] = {-267.0f, -89.0f, 89.0f, 267.0f};
    // One button more than the shop offers, because index 0 is the default pin, which is not taken
    // from the shop list.
    for (int i = 0; i < offered + 1; ++i)
    {
        PinItemCtrl* button = m_template(*parent, i);
        if (button == nullptr)
            continue;
        // Four columns, filled row by row with 274 units between rows. Button 5 gets column 5 % 4
        // = 1 and row 5 / 4 = 1, so it sits at x = -89, y = 476 - 274 = 202.
        ui::RectOf(button->GetSceneObject()).SetAnchoredPosition({kX[i % 4], 476.0f - 274.0f * float(i / 4)});
        m_listButton.emplace_back(button);
    }
}

void PinInvenMgr::OnEnable()
{
    Create();
    SetAllPinItemInfos();
}

void PinInvenMgr::SetAllPinItemInfos()
{
    // Must come before the loop: SetPinInfo() compares each button's pin with this static to
    // decide on the in-use mark, and it may still hold the pin last opened in the popup.
    m_iPinID = EquipedPin();
    // Shop positions are shifted by one against the buttons, so button 3 shows shop pin 2. The
    // first button gets the default pin.
    for (size_t i = 0; i < m_listButton.size(); ++i)
        if (PinItemCtrl* button = m_listButton[i].Get())
            button->SetPinInfo(i == 0 ? DefaultPinID
                                      : (ZorvoNetData::Static
                                             ? ZorvoNetData::PINSHOP_INFO().GetPinID(static_cast<int>(i) - 1)
                                             : 0));
}

// --- a pin button

void PinItemCtrl::Awake()
{
    // Registers this component's raw pointer for events, so OnDestroy() has to take it out again
    // before the object is gone.
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void PinItemCtrl::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void PinItemCtrl::SetPinInfo(int iPinID)
{
    m_iPinID = iPinID;
    m_strPinName = PinInvenMgr::PinName(iPinID);
    SetText(m_textName, m_strPinName);
    if (ui::Image* icon = m_imgIcon.Get())
    {
        auto sprite = PinInvenMgr::PinSprite(iPinID);
        icon->SetTexture(sprite);
        // A pin without an icon hides the image object instead of drawing an empty texture.
        icon->GetSceneObject().SetActive(sprite != nullptr);
    }
    SetOn(m_objInUse, iPinID == PinInvenMgr::m_iPinID);
    // Resetting the previous amount makes the gauge run up from zero for the newly assigned pin.
    // It has to happen before RefreshAmount() below.
    m_iPrevAmount = 0;
    const bool isDefault = iPinID == PinInvenMgr::DefaultPinID;
    SetOn(m_objNumber, isDefault);
    SetOn(m_objAmount, !isDefault);
    if (!isDefault)
        RefreshAmount();
}

void PinItemCtrl::RefreshAmount()
{
    m_iCurAmount = PinInvenMgr::OwnedAmount(m_iPinID);
    SetText(m_textAmount, AmountText(m_iCurAmount));
    // While the button is hidden the text is updated but the gauge and the previous amount are
    // left alone, so the next refresh on a visible button still animates from the last share
    // shown.
    if (!GetSceneObject().ActiveInHierarchy() || m_iPinID == PinInvenMgr::DefaultPinID ||
        !m_scriptGauge.Get())
        return;
    AnimateAmount(m_scriptGauge.Get(), m_iPrevAmount, m_iCurAmount);
    m_iPrevAmount = m_iCurAmount;
}

void PinItemCtrl::OnClick()
{
    PinInvenMgr::OpenPinPurchasePopup(m_iPinID, m_strPinName);
}

// On success every listening button compares itself with the chosen pin, which clears the old
// in-use mark and sets the new one. The matching button also writes the id into the profile, which
// is where EquipedPin() reads it. A failed answer changes nothing here.
void PinItemCtrl::EVENT_NET_RECEIVE_LOBBY_EQUIP_PINS(bool bSuccess)
{
    if (!bSuccess)
        return;
    SetOn(m_objInUse, m_iPinID == PinInvenMgr::m_iPinID);
    if (m_iPinID == PinInvenMgr::m_iPinID && ZorvoNetData::Static != nullptr)
        ZorvoNetData::PROFILE().invenPin.SetEquipedPinID(m_iPinID);
}

void PinItemCtrl::EVENT_UI_REFRESH_PIN_AMOUNT()
{
    // Id 0 is what SetAllPinItemInfos() hands out when there is no net data, so such a button has
    // no amount to refresh.
    if (m_iPinID != 0)
        RefreshAmount();
}

// --- a sale set

void PinPurchaseSlotCtrl::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void PinPurchaseSlotCtrl::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

// Enables the button again when the slot is shown, so one that was hidden while a request was
// running does not come back locked.
void PinPurchaseSlotCtrl::OnEnable()
{
    if (ui::Button* button = m_button.Get())
        button->SetInteractable(true);
}

void PinPurchaseSlotCtrl::SetSlot(int iStoreID, int iPinID, int iQty, int iPrice)
{
    m_iStoreID = iStoreID;
    m_iPinID = iPinID;
    m_iSalesAmount = iQty;
    m_iPrice = iPrice;
    // Kept as a member because OnClick() passes the same formatted text on to the confirm popup.
    m_strCount = Text(kTextSetCount, {"+", iQty});
    if (ui::Image* icon = m_imgIcon.Get())
        icon->SetTexture(PinInvenMgr::PinSprite(iPinID));
    SetText(m_textCount, m_strCount);
    if (ui::Text* price = m_textPrice.Get())
    {
        price->SetText(std::to_string(iPrice));
        // Red strictly below the price: with 500 gold a set for 500 stays white and one for 501
        // turns red.
        price->SetColor(Gold() < iPrice ? kRed : kWhite);
    }
    if (ui::Button* button = m_button.Get())
        button->SetInteractable(true);
}

// Copies the set into the statics before asking for the confirm popup, which reads them in its
// Show(). The pin's id, name and icon are still there from OpenPinPurchasePopup().
void PinPurchaseSlotCtrl::OnClick()
{
    PinInvenMgr::m_iSelectedPinShopID = m_iStoreID;
    PinInvenMgr::m_iSelectedPinPrice = m_iPrice;
    PinInvenMgr::m_strSelectedPinCnt = m_strCount;
    PinInvenMgr::m_iSelectedPinSalesAmount = m_iSalesAmount;
    WyEventListener::Broadcast("EVENT_UI_OPEN_POPUP", {ePOPUP::SHOP_PIN});
}

// The store id is ignored on purpose: a purchase of any set locks all listening slots until the
// answer arrives, and that answer unlocks them whether it succeeded or failed.
void PinPurchaseSlotCtrl::EVENT_NET_SEND_RQ_LOBBY_BUY_PIN(int /*iStoreID*/)
{
    if (ui::Button* button = m_button.Get())
        button->SetInteractable(false);
}

void PinPurchaseSlotCtrl::EVENT_NET_RECEIVE_LOBBY_BUY_PINS(bool /*bSuccess*/)
{
    if (ui::Button* button = m_button.Get())
        button->SetInteractable(true);
}

// --- the detail popup

void PinPurchasePopupMgr::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void PinPurchasePopupMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void PinPurchasePopupMgr::Start()
{
    Show();
}

void PinPurchasePopupMgr::Show()
{
    const int pin = PinInvenMgr::m_iPinID;
    SetText(m_textName, PinInvenMgr::m_strPinName);
    if (ui::Image* icon = m_imgIcon.Get())
        icon->SetTexture(PinInvenMgr::m_sprSelectedPin);
    m_iPrevAmount = 0;
    RefreshAmount();

    int win = 0, lose = 0;
    if (ZorvoNetData::Static != nullptr)
    {
        win = ZorvoNetData::PINSHOP_INFO().GetWinBonus(pin);
        lose = ZorvoNetData::PINSHOP_INFO().GetLoseBonus(pin);
    }
    // A win bonus takes precedence: with win 5 and lose 3 only the win text appears. With neither
    // above zero the line is emptied.
    SetText(m_textBonus, win > 0 ? Text(kTextWinBonus, {win}) : lose > 0 ? Text(kTextLoseBonus, {lose}) : "");

    // All slots are hidden first, then as many are shown as there are both sets and slots. With
    // two sets and three slots the third stays hidden.
    for (const Handle<PinPurchaseSlotCtrl>& slot : m_arrSlot)
        if (PinPurchaseSlotCtrl* s = slot.Get())
            s->GetSceneObject().SetActive(false);
    if (ZorvoNetData::Static != nullptr)
    {
        const auto& sets = ZorvoNetData::PINSHOP_INFO().GetPinSalesVariation(pin);
        for (size_t i = 0; i < sets.size() && i < m_arrSlot.size(); ++i)
            if (PinPurchaseSlotCtrl* s = m_arrSlot[i].Get())
            {
                s->GetSceneObject().SetActive(true);
                s->SetSlot(static_cast<int>(sets[i].store_id), pin, static_cast<int>(sets[i].qty),
                           static_cast<int>(sets[i].gold));
            }
    }
    // ShowSelectButtons() only switches buttons on, so both are cleared here first. A pin that is
    // neither equipped nor owned ends up with neither button.
    SetOn(m_objBtnSelect, false);
    SetOn(m_objBtnSelected, false);
    ShowSelectButtons();
}

void PinPurchasePopupMgr::ShowSelectButtons()
{
    const int pin = PinInvenMgr::m_iPinID;
    if (pin == PinInvenMgr::EquipedPin())
        SetOn(m_objBtnSelected, true);
    else if (PinInvenMgr::OwnedAmount(pin) > 0)
        SetOn(m_objBtnSelect, true);
}

void PinPurchasePopupMgr::RefreshAmount()
{
    // Cleared before the early return, so the default pin, which has no counted amount, never
    // shows the no-pins notice.
    SetOn(m_objNoPins, false);
    const int pin = PinInvenMgr::m_iPinID;
    if (pin == PinInvenMgr::DefaultPinID)
    {
        SetOn(m_objAmount, false);
        return;
    }
    SetOn(m_objAmount, true);
    m_iCurAmount = PinInvenMgr::OwnedAmount(pin);
    SetText(m_textAmount, AmountText(m_iCurAmount));
    SetOn(m_objNoPins, m_iCurAmount <= 0);
    if (m_scriptGauge.Get())
    {
        AnimateAmount(m_scriptGauge.Get(), m_iPrevAmount, m_iCurAmount);
        m_iPrevAmount = m_iCurAmount;
    }
}

void PinPurchasePopupMgr::OnClick_Select()
{
    // Shown as chosen before the request, so an answer within its dispatch has the last word.
    SetOn(m_objBtnSelect, false);
    SetOn(m_objBtnSelected, true);
    WyEventListener::Broadcast("EVENT_NET_SEND_RQ_LOBBY_EQUIP_PIN", {PinInvenMgr::m_iPinID});
}

// Settles what OnClick_Select() showed in advance: success keeps the selected mark, failure brings
// the select button back.
void PinPurchasePopupMgr::EVENT_NET_RECEIVE_LOBBY_EQUIP_PINS(bool bSuccess)
{
    SetOn(m_objBtnSelect, !bSuccess);
    SetOn(m_objBtnSelected, bSuccess);
}

void PinPurchasePopupMgr::EVENT_UI_REFRESH_PIN_AMOUNT()
{
    RefreshAmount();
}

void PinPurchasePopupMgr::EVENT_UI_REFRESH_PIN_EQUIPMENT()
{
    ShowSelectButtons();
}

// The event carries the type of popup to close, and other types are ignored. PinBuyPopup sends it
// when the gold does not suffice.
void PinPurchasePopupMgr::EVENT_POPUP_CLOSE(ePOPUP ePopupType)
{
    if (ePopupType == ePOPUP::PIN_PURCHASE)
        ClosePopupOf(*this);
}

// --- the confirm popup

void PinBuyPopup::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void PinBuyPopup::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void PinBuyPopup::Start()
{
    Show();
}

void PinBuyPopup::Show()
{
    if (ui::Button* buy = m_btnBuy.Get())
        buy->SetInteractable(true);
    SetText(m_textName, PinInvenMgr::m_strPinName);
    if (ui::Image* icon = m_imgIcon.Get())
        icon->SetTexture(PinInvenMgr::m_sprSelectedPin);
    SetText(m_textCount, PinInvenMgr::m_strSelectedPinCnt);
    if (ui::Text* price = m_textPrice.Get())
    {
        price->SetText(std::to_string(PinInvenMgr::m_iSelectedPinPrice));
        price->SetColor(Gold() < PinInvenMgr::m_iSelectedPinPrice ? kRed : kWhite);
    }
    // The guest object appears when the account is not linked, and also when no isAccountLinked
    // callback has been set.
    SetOn(m_objGuest, !(isAccountLinked && isAccountLinked()));
}

void PinBuyPopup::OnClick_Buy()
{
    // Gold is checked again at the tap, since the balance may have changed since the price was
    // coloured. Too little closes this popup directly and the detail popup by event, as there is
    // no pointer to it here.
    if (Gold() < PinInvenMgr::m_iSelectedPinPrice)
    {
        WyEventListener::Broadcast("EVENT_UI_OPEN_COMMON_POPUP_WITH_ID", {kTextNotEnoughGold});
        ClosePopupOf(*this);
        WyEventListener::Broadcast("EVENT_POPUP_CLOSE", {ePOPUP::PIN_PURCHASE});
        return;
    }
    // Locked before the request goes out, so a second tap cannot send the purchase twice, and an
    // answer arriving during the broadcast can still unlock it afterwards.
    if (ui::Button* buy = m_btnBuy.Get())
        buy->SetInteractable(false);
    // Reaching the cap exactly is allowed: with MaxAmount - 5 owned, a set of 5 is sent and a set
    // of 6 is refused.
    if (PinInvenMgr::OwnedAmount(PinInvenMgr::m_iPinID) + PinInvenMgr::m_iSelectedPinSalesAmount >
        PinInvenMgr::MaxAmount)
    {
        // Over the cap: nothing is sent, and the button is usable again (another set may still fit).
        WyEventListener::Broadcast("EVENT_UI_OPEN_COMMON_POPUP_WITH_ID", {kTextPinCap});
        if (ui::Button* buy = m_btnBuy.Get())
            buy->SetInteractable(true);
        return;
    }
    WyEventListener::Broadcast("EVENT_NET_SEND_RQ_LOBBY_BUY_PIN", {PinInvenMgr::m_iSelectedPinShopID});
}

// Success closes just this popup and leaves the detail popup open. Failure unlocks the button so
// the player can try again.
void PinBuyPopup::EVENT_NET_RECEIVE_LOBBY_BUY_PINS(bool bSuccess)
{
    if (bSuccess)
        ClosePopupOf(*this);
    else if (ui::Button* buy = m_btnBuy.Get())
        buy->SetInteractable(true);
}
} // namespace zorvo
