zorvo_add_test(test_game_host LABEL integration SOURCES
  tests/game/host/GameHostTest.cpp
)
