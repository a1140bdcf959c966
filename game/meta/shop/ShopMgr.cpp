/*
 * Keeps the tapped slot's selection in statics: both setters overwrite the item id, while each
 * leaves the other's fields at their earlier values.
 */
#include "game/meta/shop/ShopMgr.h"

namespace zorvo
{
void ShopMgr::SetSelectSlotSotreInfo(const ZorvoSocket::Store& storeInfo, int selectItemID)
{
    m_currentSelectStoreInfo = storeInfo;
    m_currentSelectItemID = selectItemID;
}

void ShopMgr::SetSelectSlotBowlSotreInfo(int iBowlID, uint32_t uPrice, uint32_t uiRemainCount)
{
    m_currentSelectItemID = iBowlID;
    m_currentSelectItemPrice = uPrice;
    m_currentSelectItemRemainCount = uiRemainCount;
}
} // namespace zorvo
