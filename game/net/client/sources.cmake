list(APPEND ZORVO_GAME_SOURCES
  game/net/client/Schema.cpp
  game/net/client/Connection.cpp
  game/net/client/Room.cpp
  game/net/client/HttpQSCollection.cpp
  game/net/client/Auth.cpp
  game/net/client/ServerTables.cpp
  game/net/client/Client.cpp
  game/net/client/ConnectionManager.cpp
  game/net/client/ConnectionManagerWatchdog.cpp
)
