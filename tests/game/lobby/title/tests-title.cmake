zorvo_add_test(test_game_lobby_title LABEL unit SOURCES
  tests/game/lobby/title/LoadingTest.cpp
  tests/game/lobby/title/MainPanelTest.cpp
  tests/game/lobby/title/TourMapTest.cpp
)
add_dependencies(test_game_lobby_title zorvo_sounds)

# The tour map as a player sees it after a match that raised the tour, written as PNGs.
if(ZORVO_RUN_WINDOW_TESTS)
  add_executable(test_lobby_tour_map_window tests/game/lobby/title/TourMapWindowTest.cpp)
  target_compile_options(test_lobby_tour_map_window PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_lobby_tour_map_window PRIVATE zorvo_test_support)
  target_compile_definitions(test_lobby_tour_map_window PRIVATE ZORVO_TOUR_MAP_PNG_DIR="${CMAKE_BINARY_DIR}/test-output"
                             ZORVO_TEST_ASSETS="${CMAKE_SOURCE_DIR}/assets")
  add_dependencies(test_lobby_tour_map_window zorvo_pictures zorvo_fonts zorvo_ui_pictures)
  add_test(NAME TourMapWindow.TheMarkerRunsAndTheNextPieceOpens
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_lobby_tour_map_window>)
  set_tests_properties(TourMapWindow.TheMarkerRunsAndTheNextPieceOpens PROPERTIES
                       LABELS window TIMEOUT 120 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-output)
endif()
