list(APPEND ZORVO_GAME_SOURCES
  game/lobby/LobbyScreen.cpp
)
