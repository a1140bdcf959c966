#pragma once
// The shop's selection: what a tapped shop slot leaves for the buy popup it opens (the store row and
// the item id: the bag id for bags, 0 for coin and gold packs, the ball id for ball cards, with a
// ball card's price and purchases left). Kept between popups. The shop panel itself lays out the
// gold packs (ShopGoldPacks.h). Main thread.

#include "game/data/ZorvoSocketTables.h"

#include <cstdint>

namespace zorvo
{
class ShopMgr
{
public:
    ShopMgr() = delete;

    // looked up by name: keep as written
    static void SetSelectSlotSotreInfo(const ZorvoSocket::Store& storeInfo, int selectItemID);
    static void SetSelectSlotBowlSotreInfo(int iBowlID, uint32_t uPrice, uint32_t uiRemainCount);
    static const ZorvoSocket::Store& GetSelectSlotStoreInfo() { return m_currentSelectStoreInfo; }
    static int GetBagTableId() { return m_currentSelectItemID; }
    static int GetSelectSlotItemID() { return m_currentSelectItemID; }
    static uint32_t GetSelectSlotItemPrice() { return m_currentSelectItemPrice; }
    static uint32_t GetSelectSlotItemRemainCount() { return m_currentSelectItemRemainCount; }

private:
    static inline ZorvoSocket::Store m_currentSelectStoreInfo;
    static inline int m_currentSelectItemID = 0;
    static inline uint32_t m_currentSelectItemPrice = 0;
    static inline uint32_t m_currentSelectItemRemainCount = 0;
};
} // namespace zorvo
