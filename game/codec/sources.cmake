# The wire codec shared by the game and the server (target zorvo_net_codec): no engine, no game data.
list(APPEND ZORVO_NET_CODEC_SOURCES
  game/codec/MsgValue.cpp
  game/codec/MsgConvert.cpp
  game/codec/ZorvoPacket.cpp
  game/codec/GameMessage.cpp
  game/codec/RoomProtocol.cpp
  game/codec/SchemaCodec.cpp
  game/codec/SyncRecords.cpp
)
