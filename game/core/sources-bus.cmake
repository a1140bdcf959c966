list(APPEND ZORVO_GAME_SOURCES
  game/core/WyEventListener.cpp
)
