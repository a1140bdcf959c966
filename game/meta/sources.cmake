# The shop, inventory and social screens.
list(APPEND ZORVO_GAME_SOURCES
  game/meta/inventory/BallInventory.cpp
  game/meta/inventory/InventoryScreens.cpp
  game/meta/inventory/PinInventory.cpp
)
