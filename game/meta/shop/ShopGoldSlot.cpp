/*
 * Fills one gold slot from a store row and, on a tap, passes that row on to the buy popup. SetInfo
 * keeps its own copy of the row, so a later tap does not depend on the store table still holding
 * it.
 */
#include "game/meta/shop/ShopGoldSlot.h"

#include "engine/platform/Assets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/WyEventListener.h"
#include "game/core/ZorvoGlobal.h"
#include "game/core/ePOPUP.h"
#include "game/data/ZorvoTableManager.h"
#include "game/meta/shop/ShopMgr.h"

#include <fmt/format.h>

namespace zorvo
{
ZORVO_CLASS_INFO(ShopGoldSlot)

void ShopGoldSlot::SetInfo(const ZorvoSocket::Store& row)
{
    m_storeInfo = row;
    if (ui::Text* t = m_textName.Get())
    {
        const std::string name = ZorvoTableManager::Static
                                     ? ZorvoTableManager::Static->GetString(std::atoi(row.name.c_str()))
                                     : "";
        // The row's description stands in when the string table is absent or gives an empty text.
        t->SetText(name.empty() ? row.description : name);
    }
    if (ui::Text* t = m_textQty.Get())
        t->SetText(ZorvoGlobal::SeperateText3UnitByComma(row.qty));
    if (ui::Text* t = m_textPrice.Get())
        t->SetText(fmt::format("{:.2f}", row.cash_kr));
    // The icon's name comes from the server: a plain name only.
    if (ui::Image* icon = m_imageIcon.Get(); icon && platform::Assets::IsPlainResourceName(row.icon))
        icon->SetSprite("020.texture/100.Reward/" + row.icon);
}

void ShopGoldSlot::OnClick()
{
    // Selected before the broadcast, because ShopGoldBuyPopup reads the selection from ShopMgr
    // when it is enabled.
    ShopMgr::SetSelectSlotSotreInfo(m_storeInfo, 0);
    WyEventListener::Broadcast("EVENT_UI_OPEN_POPUP", {ePOPUP::SHOP_GOLD});
}
} // namespace zorvo
