list(APPEND ZORVO_GAME_SOURCES
  game/net/lobby/ZorvoPacketEncodeLobby.cpp
  game/net/lobby/ZorvoPacketDecodeLobby.cpp
  game/net/lobby/LobbyNetLink.cpp
  game/net/lobby/LobbyEconomyNet.cpp
  game/net/lobby/LobbySocialNet.cpp
)
