# The purchase and ad managers over their fakes, and the desktop's sheet and video overlay headless.
zorvo_add_test(test_game_services_store LABEL unit SOURCES
  tests/game/services/StoreServicesTest.cpp
)
