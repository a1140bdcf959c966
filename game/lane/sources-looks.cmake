# The looks of the balls of the table (their shells and icons).
list(APPEND ZORVO_GAME_SOURCES
  game/lane/BallLooks.cpp
)
