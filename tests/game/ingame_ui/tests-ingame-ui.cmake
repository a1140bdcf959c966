zorvo_add_test(test_game_ingame_ui LABEL unit SOURCES
  tests/game/ingame_ui/AidsTest.cpp
  tests/game/ingame_ui/BowlSwitcherTest.cpp
  tests/game/ingame_ui/ChatPauseNoticesTest.cpp
  tests/game/ingame_ui/DialogFixture.cpp
  tests/game/ingame_ui/GameResultDialogTest.cpp
  tests/game/ingame_ui/HudTest.cpp
  tests/game/ingame_ui/MatchingDialogTest.cpp
  tests/game/ingame_ui/PinDiagramTest.cpp
  tests/game/ingame_ui/ScoreBoardsTest.cpp
)
add_dependencies(test_game_ingame_ui zorvo_sounds zorvo_fonts zorvo_ui_pictures)

# Window test: the display over a training game and the end of a match, drawn by the GL renderer in a
# hidden window under Xvfb; the PNGs stay in the build tree for a person to open.
if(ZORVO_RUN_WINDOW_TESTS)
  set(ZORVO_HUD_PNG_DIR ${CMAKE_BINARY_DIR}/test-output)
  add_executable(test_game_ingame_ui_window tests/game/ingame_ui/HudWindowTest.cpp)
  target_compile_options(test_game_ingame_ui_window PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_game_ingame_ui_window PRIVATE zorvo_test_support)
  target_compile_definitions(test_game_ingame_ui_window PRIVATE ZORVO_HUD_PNG_DIR="${ZORVO_HUD_PNG_DIR}")
  add_dependencies(test_game_ingame_ui_window zorvo_pictures zorvo_fonts zorvo_ui_pictures zorvo_sounds)
  add_test(NAME HudWindow.pictures
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_game_ingame_ui_window>)
  set_tests_properties(HudWindow.pictures PROPERTIES LABELS window TIMEOUT 240
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config")
  file(MAKE_DIRECTORY ${ZORVO_HUD_PNG_DIR})

  # The ball switcher's panel, the matching dialog and the game result, as PNGs.
  add_executable(test_game_ingame_ui_dialogs_window tests/game/ingame_ui/DialogsWindowTest.cpp)
  target_compile_options(test_game_ingame_ui_dialogs_window PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_game_ingame_ui_dialogs_window PRIVATE zorvo_test_support)
  target_compile_definitions(test_game_ingame_ui_dialogs_window PRIVATE ZORVO_DIALOGS_PNG_DIR="${ZORVO_HUD_PNG_DIR}")
  add_dependencies(test_game_ingame_ui_dialogs_window zorvo_pictures zorvo_fonts zorvo_ui_pictures zorvo_sounds)
  add_test(NAME DialogsWindow.pictures
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_game_ingame_ui_dialogs_window>)
  set_tests_properties(DialogsWindow.pictures PROPERTIES LABELS window TIMEOUT 240
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config")
endif()

# Window test: the chat panel, a tool tip, a win hint and the pause panel over a training game.
if(ZORVO_RUN_WINDOW_TESTS)
  add_executable(test_game_ingame_ui_panels_window tests/game/ingame_ui/PanelsWindowTest.cpp)
  target_compile_options(test_game_ingame_ui_panels_window PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_game_ingame_ui_panels_window PRIVATE zorvo_test_support)
  target_compile_definitions(test_game_ingame_ui_panels_window PRIVATE ZORVO_HUD_PNG_DIR="${ZORVO_HUD_PNG_DIR}")
  add_dependencies(test_game_ingame_ui_panels_window zorvo_pictures zorvo_fonts zorvo_ui_pictures zorvo_sounds)
  add_test(NAME HudPanelsWindow.pictures
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_game_ingame_ui_panels_window>)
  set_tests_properties(HudPanelsWindow.pictures PROPERTIES LABELS window TIMEOUT 240
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config")

  # A 1-vs-1 game through the dialogs against a scripted rival on a loopback server, whose turn clock
  # moves with the test's frames.
  add_executable(test_game_ingame_ui_online_dialogs tests/game/ingame_ui/OnlineDialogsWindowTest.cpp)
  target_compile_options(test_game_ingame_ui_online_dialogs PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_game_ingame_ui_online_dialogs PRIVATE zorvo_test_support zorvo_server)
  target_compile_definitions(test_game_ingame_ui_online_dialogs PRIVATE
    ZORVO_ONLINE_DIALOGS_PNG_DIR="${ZORVO_HUD_PNG_DIR}")
  add_dependencies(test_game_ingame_ui_online_dialogs zorvo_pictures zorvo_fonts zorvo_ui_pictures)
  add_test(NAME OnlineDialogsWindow.FromTheMatchingDialogThroughTheGameToTheResultAndBackToTheLobby
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_game_ingame_ui_online_dialogs>)
  set_tests_properties(OnlineDialogsWindow.FromTheMatchingDialogThroughTheGameToTheResultAndBackToTheLobby
                       PROPERTIES LABELS window TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endif()
