# The server's 1-vs-1 game: match-making across rooms, the game room and its referee.
list(APPEND ZORVO_SERVER_SOURCES
  server/game/GameReferee.cpp
  server/game/GameRefereeItems.cpp
  server/game/GameRoom.cpp
  server/game/MatchRoom.cpp
  server/game/MatchService.cpp
  server/game/PinsReport.cpp
  server/game/PlayerWire.cpp
  server/game/StageRules.cpp
)
