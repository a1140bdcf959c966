list(APPEND ZORVO_GAME_SOURCES
  game/net/session/ConnectTest.cpp
  game/net/session/DemoSocketClient.cpp
  game/net/session/KelMgr.cpp
  game/net/session/NetSession.cpp
  game/net/session/ZorvoNetFamilies.cpp
  game/net/session/ZorvoNetManager.cpp
  game/net/session/ZorvoNetManagerLobby.cpp
  game/net/session/ZorvoNetManagerStates.cpp
  game/net/session/ZorvoPacketDecode.cpp
  game/net/session/ZorvoPacketDecodeLobby.cpp
  game/net/session/ZorvoPacketEncode.cpp
  game/net/session/ZorvoPacketEncodeLobby.cpp
  game/net/session/ZorvoSocketBase.cpp
  game/net/session/ZorvoSocketManager.cpp
)
