zorvo_add_test(test_game_net_lobby LABEL unit SOURCES
  tests/game/net/lobby/LobbyEconomyNetTest.cpp
  tests/game/net/lobby/LobbySocialNetTest.cpp
)
