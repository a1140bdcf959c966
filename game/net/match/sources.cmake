list(APPEND ZORVO_GAME_SOURCES
  game/net/match/GameNet.cpp
  game/net/match/GameNetItems.cpp
  game/net/match/MatchNet.cpp
)
