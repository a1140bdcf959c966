# The wire codec shared by the game and the server (target zorvo_net_codec): no engine, no game data.
list(APPEND ZORVO_NET_CODEC_SOURCES
  game/net/protocol/MsgValue.cpp
  game/net/protocol/MsgConvert.cpp
  game/net/protocol/ZorvoPacket.cpp
  game/net/protocol/GameMessage.cpp
  game/net/protocol/RoomProtocol.cpp
  game/net/protocol/SchemaCodec.cpp
  game/net/protocol/SyncRecords.cpp
)
