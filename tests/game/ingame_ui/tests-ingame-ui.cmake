zorvo_add_test(test_game_ingame_ui LABEL unit SOURCES
  tests/game/ingame_ui/HudTest.cpp
  tests/game/ingame_ui/PinDiagramTest.cpp
  tests/game/ingame_ui/ScoreBoardsTest.cpp
)
add_dependencies(test_game_ingame_ui zorvo_sounds zorvo_fonts zorvo_ui_pictures)
