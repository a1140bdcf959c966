#pragma once
// The gold packs of the shop: one slot per visible "GO" row of the server's store table (name,
// icon, amount and price), three to a row on the shop panel's grid; a tap selects the row
// (ShopMgr) and opens the gold buy popup (SHOP_GOLD), which sells it through the in-app purchase.
//
//   RegisterShopScreens(runtime, popups);   // the SHOP panel's template and the SHOP_GOLD popup
//
// Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"

namespace zorvo
{
class PopupMgr;
class Runtime;
class SceneObject;

// On the shop panel's frame: lays the gold slots out again each time the panel is shown.
class ShopGoldPanel : public Component
{
    ZORVO_CLASS(ShopGoldPanel, Component)

public:
    void Rebuild();

protected:
    void OnEnable() override { Rebuild(); }
};

constexpr const char* kPanelShop = "010.prefabs/050.Lobby/Panel_Shop"; // looked up by name: keep as written
constexpr const char* kShopGoldPopupTemplate = "060.popup/Popup_ShopGold";

// The lobby menu's SHOP panel template (registered before the menu is built, so the menu keeps it)
// and, with a popup manager, the gold buy popup.
void RegisterShopScreens(Runtime& runtime, PopupMgr* popups);
} // namespace zorvo
