zorvo_add_test(test_game_event_modes LABEL unit SOURCES
  tests/game/ingame_ui/EventModeScreensTest.cpp
  tests/game/ingame_ui/TrainModeResultTest.cpp
)
add_dependencies(test_game_event_modes zorvo_sounds zorvo_fonts zorvo_ui_pictures)

# Window test: the waiting room, the spare and strike results and the training result drawn by the GL
# renderer in a hidden window under Xvfb; the PNGs stay in the build tree for a person to open.
if(ZORVO_RUN_WINDOW_TESTS)
  set(ZORVO_EVENT_PNG_DIR ${CMAKE_BINARY_DIR}/test-output)
  add_executable(test_game_event_modes_window tests/game/ingame_ui/EventModeWindowTest.cpp)
  target_compile_options(test_game_event_modes_window PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_game_event_modes_window PRIVATE zorvo_test_support)
  target_compile_definitions(test_game_event_modes_window PRIVATE ZORVO_EVENT_PNG_DIR="${ZORVO_EVENT_PNG_DIR}")
  add_dependencies(test_game_event_modes_window zorvo_pictures zorvo_fonts zorvo_ui_pictures zorvo_sounds)
  add_test(NAME EventModeWindow.pictures
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_game_event_modes_window>)
  set_tests_properties(EventModeWindow.pictures PROPERTIES LABELS window TIMEOUT 240
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config")
  file(MAKE_DIRECTORY ${ZORVO_EVENT_PNG_DIR})
endif()

# The spare and strike challenges through their screens and a game server on a loopback port, with
# real throws in a hidden window. The server's clocks move with the test's frames, so a loaded machine
# only makes it slower, never late for a turn.
if(ZORVO_RUN_WINDOW_TESTS)
  add_executable(test_game_event_challenge_window tests/game/ingame_ui/EventChallengeWindowTest.cpp)
  target_compile_options(test_game_event_challenge_window PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_game_event_challenge_window PRIVATE zorvo_test_support zorvo_server)
  target_compile_definitions(test_game_event_challenge_window PRIVATE ZORVO_EVENT_PNG_DIR="${ZORVO_EVENT_PNG_DIR}")
  add_dependencies(test_game_event_challenge_window zorvo_pictures zorvo_fonts zorvo_ui_pictures zorvo_sounds)
  add_test(NAME EventChallengeWindow.throughTheServer
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_game_event_challenge_window>)
  set_tests_properties(EventChallengeWindow.throughTheServer PROPERTIES LABELS window TIMEOUT 400
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config")
endif()
