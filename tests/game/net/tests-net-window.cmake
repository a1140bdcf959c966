# A 1-vs-1 game against a scripted rival through a game server on a loopback port, written as a PNG.
# The server's turn clock moves with the test's frames.
if(ZORVO_RUN_WINDOW_TESTS)
  add_executable(test_game_net_online_window tests/game/net/OnlineWindowTest.cpp)
  target_compile_options(test_game_net_online_window PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_game_net_online_window PRIVATE zorvo_test_support zorvo_server)
  target_compile_definitions(test_game_net_online_window PRIVATE
    ZORVO_ONLINE_PNG="${CMAKE_BINARY_DIR}/test-output/online-match.png"
    ZORVO_LOADING_PNG="${CMAKE_BINARY_DIR}/test-output/loading.png")
  add_dependencies(test_game_net_online_window zorvo_pictures zorvo_fonts zorvo_ui_pictures)
  add_test(NAME OnlineWindow.AMatchAgainstAScriptedRivalThroughTheServer
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_game_net_online_window>)
  set_tests_properties(OnlineWindow.AMatchAgainstAScriptedRivalThroughTheServer PROPERTIES
                       LABELS window TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-output)
endif()

# Developer builds: two zorvo games on one virtual display play a whole 1-vs-1 game by themselves
# through the first one's server; each writes its window mid-match. As the lane shot, it runs in the
# sanitizer tree without the leak check.
if(ZORVO_XVFB_RUN AND ZORVO_DEVELOPER)
  add_test(NAME OnlineTwoGames.TwoGameWindowsPlayAWholeGameThroughTheFirstsServer
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" sh
                   ${CMAKE_SOURCE_DIR}/tests/game/net/online_two_games.sh $<TARGET_FILE:zorvo>
                   ${CMAKE_BINARY_DIR}/test-output)
  set_tests_properties(OnlineTwoGames.TwoGameWindowsPlayAWholeGameThroughTheFirstsServer PROPERTIES
                       LABELS window TIMEOUT 600 RUN_SERIAL TRUE ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
