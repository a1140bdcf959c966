zorvo_add_test(test_game_event_modes LABEL unit SOURCES
  tests/game/ingame_ui/EventModeScreensTest.cpp
  tests/game/ingame_ui/TrainModeResultTest.cpp
)
add_dependencies(test_game_event_modes zorvo_sounds zorvo_fonts zorvo_ui_pictures)
