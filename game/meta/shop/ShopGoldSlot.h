#pragma once
// One gold pack of the shop: its store row's name (a string-table id), reward icon, amount and
// price (cash_kr, never coloured). A tap selects the row (ShopMgr, item id 0) and opens SHOP_GOLD.
// Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/ZorvoSocketTables.h"

namespace zorvo
{
namespace ui
{
class Image;
class Text;
} // namespace ui

class ShopGoldSlot : public Component
{
    ZORVO_CLASS(ShopGoldSlot, Component)

public:
    Handle<ui::Text> m_textName, m_textQty, m_textPrice;
    Handle<ui::Image> m_imageIcon;

    void SetInfo(const ZorvoSocket::Store& row);
    void OnClick();
    const ZorvoSocket::Store& Row() const { return m_storeInfo; }

private:
    ZorvoSocket::Store m_storeInfo;
};
} // namespace zorvo
