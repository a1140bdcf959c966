# The shop, inventory and social screens.
list(APPEND ZORVO_GAME_SOURCES
  game/meta/inventory/BallInventory.cpp
  game/meta/inventory/InventoryScreens.cpp
  game/meta/inventory/PinInventory.cpp
  game/meta/shop/ShopGoldBuyPopup.cpp
  game/meta/shop/ShopGoldPacks.cpp
  game/meta/shop/ShopGoldSlot.cpp
  game/meta/shop/ShopMgr.cpp
)
