zorvo_add_test(test_game_net LABEL unit SOURCES
  tests/game/net/MsgCodecTest.cpp
  tests/game/net/RoomProtocolTest.cpp
  tests/game/net/SchemaCodecTest.cpp
  tests/game/net/RoomClientTest.cpp
  tests/game/net/SchemaTest.cpp
  tests/game/net/HttpServicesTest.cpp
  tests/game/net/PacketCodecTest.cpp
)
