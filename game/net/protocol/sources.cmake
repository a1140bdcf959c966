list(APPEND ZORVO_GAME_SOURCES
  game/net/protocol/ZorvoPacketDecode.cpp
  game/net/protocol/ZorvoPacketEncode.cpp
)
