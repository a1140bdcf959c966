zorvo_add_test(test_game_meta LABEL unit SOURCES
  tests/game/meta/inventory/BallInventoryTest.cpp
  tests/game/meta/inventory/BallLooksTest.cpp
  tests/game/meta/inventory/PinInventoryTest.cpp
)
zorvo_add_test(test_game_meta_e2e LABEL integration SOURCES
  tests/game/meta/inventory/InventoryEndToEndTest.cpp
)
target_link_libraries(test_game_meta_e2e PRIVATE zorvo_server)
