zorvo_add_test(test_game_meta LABEL unit SOURCES
  tests/game/meta/inventory/BallInventoryTest.cpp
  tests/game/meta/inventory/PinInventoryTest.cpp
)
