list(APPEND ZORVO_GAME_SOURCES
  game/match/ZorvoFrameManager.cpp
  game/match/ZorvoScoreCalculate.cpp
)
list(APPEND ZORVO_GAME_SOURCES
  game/match/ZorvoInput.cpp
)
list(APPEND ZORVO_GAME_SOURCES
  game/match/ZorvoShootArrow.cpp
)
