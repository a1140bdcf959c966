list(APPEND ZORVO_GAME_SOURCES
  game/lobby/LobbyMgr.cpp
  game/lobby/LobbyScene.cpp
  game/lobby/LobbyStartButtons.cpp
)
