zorvo_add_test(test_game_core_bus LABEL unit SOURCES
  tests/game/core/HandlerTablesTest.cpp
  tests/game/core/WyEventListenerTest.cpp
  tests/game/core/WyStateTest.cpp
)
