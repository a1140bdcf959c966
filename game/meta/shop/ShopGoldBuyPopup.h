#pragma once
// The gold pack's buy popup (SHOP_GOLD): the pack selected in the shop (ShopMgr) with its name,
// icon, amount and real-money price, the guest notice, and Buy. Buy disables itself and starts the
// in-app purchase (IAPManager::Purchase); a pack without a product id starts nothing. The button is
// enabled again by a refused start, a failed or cancelled purchase (EVENT_UI_GOLD_PURCHASE_FAILED)
// and the server's purchase answer; a success answer also shows toast 50421 at the top and closes.
// Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/ZorvoSocketTables.h"

#include <cstdint>

namespace zorvo
{
namespace ui
{
class Button;
class Image;
class Text;
} // namespace ui

class ShopGoldBuyPopup : public Component
{
    ZORVO_CLASS(ShopGoldBuyPopup, Component)

public:
    Handle<ui::Text> m_textName, m_textQty, m_textPrice;
    Handle<ui::Image> m_imageIcon;
    Handle<SceneObject> m_objGuestNotice;
    Handle<ui::Button> m_buttonBuy;

    void OnClick_Buy();
    const ZorvoSocket::Store& Row() const { return m_storeInfo; }

    // looked up by name: keep as written
    void EVENT_NET_RECEIVE_LOBBY_BUY_ITEM(bool bSuccess, uint32_t storeID);
    void EVENT_UI_GOLD_PURCHASE_FAILED();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SetBuyEnabled(bool on);
    ZorvoSocket::Store m_storeInfo;
};
} // namespace zorvo
