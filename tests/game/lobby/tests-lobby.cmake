zorvo_add_test(test_game_lobby LABEL unit SOURCES
  tests/game/lobby/LobbyStartButtonsTest.cpp
  tests/game/lobby/LobbyMgrTest.cpp
)
add_dependencies(test_game_lobby zorvo_sounds zorvo_fonts zorvo_ui_pictures)
