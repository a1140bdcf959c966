/*
 * Shows the gold pack picked in the shop and sells it through the in-app purchase. Each enable
 * copies the selected row from ShopMgr, and the labels, the icon and the later purchase all work
 * from that copy. The outcome arrives as events that the listener routes to the handlers by name;
 * they release the Buy button, and a success also closes the popup.
 */
#include "game/meta/shop/ShopGoldBuyPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/WyEventListener.h"
#include "game/core/ZorvoGlobal.h"
#include "game/core/eCENTER_NOTI.h"
#include "game/data/ZorvoTableManager.h"
#include "game/meta/shop/ShopMgr.h"
#include "game/services/IAPManager.h"
#include "game/shell/PopupCtrl.h"

#include <fmt/format.h>

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(ShopGoldBuyPopup,
    ZORVO_HANDLER(EVENT_NET_RECEIVE_LOBBY_BUY_ITEM)
    ZORVO_HANDLER(EVENT_UI_GOLD_PURCHASE_FAILED))
// clang-format on

void ShopGoldBuyPopup::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void ShopGoldBuyPopup::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void ShopGoldBuyPopup::OnEnable()
{
    m_storeInfo = ShopMgr::GetSelectSlotStoreInfo();
    SetBuyEnabled(true);
    if (ui::Text* t = m_textName.Get())
    {
        const std::string name =
            ZorvoTableManager::Static
                ? ZorvoTableManager::Static->GetString(std::atoi(m_storeInfo.name.c_str()))
                : std::string();
        // Without a string table, or when its text is empty, the row's own description is the
        // title.
        t->SetText(name.empty() ? m_storeInfo.description : name);
    }
    if (ui::Text* t = m_textQty.Get())
        t->SetText(ZorvoGlobal::SeperateText3UnitByComma(m_storeInfo.qty));
    // The price has two decimals: a cash_kr of 4.5 shows as 4.50.
    if (ui::Text* t = m_textPrice.Get())
        t->SetText(fmt::format("{:.2f}", m_storeInfo.cash_kr));
    // A name that is not plain is skipped, and the image keeps the sprite it had.
    if (ui::Image* icon = m_imageIcon.Get(); icon && platform::Assets::IsPlainResourceName(m_storeInfo.icon))
        icon->SetSprite("020.texture/100.Reward/" + m_storeInfo.icon);
    // Every desktop account is a guest until account links exist.
    if (SceneObject* notice = m_objGuestNotice.Get())
        notice->SetActive(true);
}

void ShopGoldBuyPopup::SetBuyEnabled(bool on)
{
    if (ui::Button* b = m_buttonBuy.Get())
        b->SetInteractable(on);
}

void ShopGoldBuyPopup::OnClick_Buy()
{
    // Disabled before Purchase is called, so a second tap cannot start another purchase, and a
    // failure event raised inside the call would still leave the button enabled.
    SetBuyEnabled(false);
    if (m_storeInfo.product_id.empty())
        return;
    if (!IAPManager::Instance().Purchase(m_storeInfo.product_id))
        SetBuyEnabled(true);
}

void ShopGoldBuyPopup::EVENT_NET_RECEIVE_LOBBY_BUY_ITEM(bool bSuccess, uint32_t /*storeID*/)
{
    SetBuyEnabled(true);
    if (!bSuccess)
        return;
    WyEventListener::Broadcast("EVENT_UI_SHOW_NOTI",
                               {eCENTER_NOTI::CHECK_MAILBOX_PURCHASES, eNOTI_POSITION::TOP});
    if (PopupCtrl* popup = GetSceneObject().GetComponent<PopupCtrl>())
        popup->Close();
}

void ShopGoldBuyPopup::EVENT_UI_GOLD_PURCHASE_FAILED()
{
    SetBuyEnabled(true);
}
} // namespace zorvo
