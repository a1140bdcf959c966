list(APPEND ZORVO_GAME_SOURCES
  game/core/GameVersion.cpp
)
