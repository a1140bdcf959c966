zorvo_add_test(test_game_net_lobby LABEL unit SOURCES
  tests/game/net/lobby/LobbyEconomyNetTest.cpp
  tests/game/net/lobby/LobbySocialNetTest.cpp
)
zorvo_add_test(test_game_net_lobby_e2e LABEL integration SOURCES
  tests/game/net/lobby/LobbyEndToEndTest.cpp
  tests/game/net/lobby/PurchaseEndToEndTest.cpp
)
target_link_libraries(test_game_net_lobby_e2e PRIVATE zorvo_server)
