# The lobby's bottom menu, toasts and marks, home screen blocks and display settings.
list(APPEND ZORVO_GAME_SOURCES
  game/lobby/menu/LobbyDisplay.cpp
  game/lobby/menu/LobbyHomeScreen.cpp
  game/lobby/menu/MainMenuIconCtrl.cpp
  game/lobby/menu/MainMenuMgr.cpp
  game/lobby/menu/NewMarkMgr.cpp
  game/lobby/menu/UICenterNotiMgr.cpp
  game/lobby/menu/ZorvoUIMainTitle.cpp
)
