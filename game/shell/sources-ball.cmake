# The ball widgets and rules every screen that shows a ball shares (inventory, shop, rewards).
list(APPEND ZORVO_GAME_SOURCES
  game/shell/ball/BallBtnCtrl.cpp
  game/shell/ball/BallInfoCtrl.cpp
  game/shell/ball/BallInvenMgr.cpp
)
