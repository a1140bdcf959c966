# The companion game server (library zorvo_server, executable zorvo-server): no engine, no game data;
# the wire codec is shared with the game (zorvo_net_codec).
set(ZORVO_SERVER_SOURCES
  server/AuthService.cpp
  server/EmbeddedServer.cpp
  server/GameServer.cpp
  server/HttpApi.cpp
  server/LobbyRoom.cpp
  server/LobbySession.cpp
  server/Matchmaker.cpp
  server/Query.cpp
  server/Room.cpp
  server/Secrets.cpp
  server/ServerLog.cpp
  server/StatusService.cpp
  server/Store.cpp
  server/StoreStandIn.cpp
  server/TableService.cpp
  server/Throttle.cpp
  server/economy/Economy.cpp
  server/economy/EconomyBags.cpp
  server/economy/EconomyProgress.cpp
  server/economy/EconomyShop.cpp
  server/economy/EconomySocial.cpp
  server/economy/EconomyTables.cpp
  server/economy/SignedToken.cpp
)
