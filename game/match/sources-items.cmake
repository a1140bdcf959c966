# The in-match items (game/match/items/).
list(APPEND ZORVO_GAME_SOURCES
  game/match/items/ItemBoxCtrl.cpp
  game/match/items/ItemBoxMgr.cpp
  game/match/items/ItemStateMgr.cpp
  game/match/items/PalletCtrl.cpp
  game/match/items/UIBoxPointCtrl.cpp
)
