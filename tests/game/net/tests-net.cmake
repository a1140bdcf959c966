zorvo_add_test(test_game_net LABEL unit SOURCES
  tests/game/net/MsgCodecTest.cpp
  tests/game/net/RoomProtocolTest.cpp
  tests/game/net/SchemaCodecTest.cpp
  tests/game/net/RoomClientTest.cpp
  tests/game/net/SchemaTest.cpp
  tests/game/net/HttpServicesTest.cpp
  tests/game/net/PacketCodecTest.cpp
  tests/game/net/OnlineClientTest.cpp
)
zorvo_add_test(test_game_net_e2e LABEL integration SOURCES
  tests/game/net/ClientEndToEndTest.cpp
  tests/game/net/LockStepTest.cpp
)
target_link_libraries(test_game_net_e2e PRIVATE zorvo_server)
# A whole 1-vs-1 game between the game's own client (headless) and a scripted rival, the server's clock
# moved by the game's ticks.
zorvo_add_test(test_game_net_online_game LABEL integration SOURCES
  tests/game/net/OnlineGameTest.cpp
)
target_link_libraries(test_game_net_online_game PRIVATE zorvo_server)
