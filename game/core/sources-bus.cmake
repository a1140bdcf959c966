list(APPEND ZORVO_GAME_SOURCES
  game/core/WiringNotes.cpp
  game/core/WyEventListener.cpp
)
