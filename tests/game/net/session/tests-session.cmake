zorvo_add_test(test_game_net_session LABEL unit SOURCES
  tests/game/net/session/NetManagerTest.cpp
)
