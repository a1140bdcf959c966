# A 1-vs-1 game against a scripted rival through a game server on a loopback port, written as a PNG.
# It runs alone: the server's turn clock keeps running while a loaded machine renders slowly.
if(ZORVO_XVFB_RUN)
  add_executable(test_game_net_online_window tests/game/net/OnlineWindowTest.cpp)
  target_compile_options(test_game_net_online_window PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_game_net_online_window PRIVATE zorvo_test_support zorvo_server)
  target_compile_definitions(test_game_net_online_window PRIVATE
    ZORVO_ONLINE_PNG="${CMAKE_BINARY_DIR}/test-output/online-match.png")
  add_dependencies(test_game_net_online_window zorvo_pictures zorvo_fonts zorvo_ui_pictures)
  add_test(NAME OnlineWindow.AMatchAgainstAScriptedRivalThroughTheServer
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_game_net_online_window>)
  set_tests_properties(OnlineWindow.AMatchAgainstAScriptedRivalThroughTheServer PROPERTIES
                       LABELS window TIMEOUT 300 RUN_SERIAL TRUE ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-output)
endif()

# Developer builds: two zorvo games on one virtual display play a whole 1-vs-1 game by themselves
# through the first one's server; each writes its window mid-match.
if(ZORVO_XVFB_RUN AND ZORVO_DEVELOPER)
  add_test(NAME OnlineTwoGames.TwoGameWindowsPlayAWholeGameThroughTheFirstsServer
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" sh
                   ${CMAKE_SOURCE_DIR}/tests/game/net/online_two_games.sh $<TARGET_FILE:zorvo>
                   ${CMAKE_BINARY_DIR}/test-output)
  set_tests_properties(OnlineTwoGames.TwoGameWindowsPlayAWholeGameThroughTheFirstsServer PROPERTIES
                       LABELS window TIMEOUT 600 RUN_SERIAL TRUE)
endif()
