# The lobby's bottom menu, toasts and marks, home screen blocks and display settings.
list(APPEND ZORVO_GAME_SOURCES
  game/lobby/menu/LobbyDisplay.cpp
)
