zorvo_add_test(test_game_net_session LABEL unit SOURCES
  tests/game/net/session/NetManagerTest.cpp
  tests/game/net/session/RoomHandlersTest.cpp
  tests/game/net/session/WatchdogTest.cpp
  tests/game/net/session/SessionStatesTest.cpp
)

# From launch to the lobby against a game server on a loopback port, then around it by taps (the
# bottom menu, the mail button, a training game and its way home), written as PNGs.
if(ZORVO_RUN_WINDOW_TESTS)
  add_executable(test_game_net_lobby_window tests/game/net/session/LobbyWindowTest.cpp)
  target_compile_options(test_game_net_lobby_window PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_game_net_lobby_window PRIVATE zorvo_test_support zorvo_server)
  target_compile_definitions(test_game_net_lobby_window PRIVATE
    ZORVO_LOBBY_PNG="${CMAKE_BINARY_DIR}/test-output/lobby.png"
    ZORVO_LOBBY_MAIL_PNG="${CMAKE_BINARY_DIR}/test-output/lobby-mail.png")
  add_dependencies(test_game_net_lobby_window zorvo_pictures zorvo_fonts zorvo_ui_pictures)
  add_test(NAME LobbyWindow.FromLaunchThroughTheTitlesSignInToTheLobbyAndAroundItByTaps
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_game_net_lobby_window>)
  set_tests_properties(LobbyWindow.FromLaunchThroughTheTitlesSignInToTheLobbyAndAroundItByTaps PROPERTIES
                       LABELS window TIMEOUT 180 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-output)
endif()

zorvo_add_test(test_game_net_session_e2e LABEL integration SOURCES
  tests/game/net/session/StatusCheckTest.cpp
  tests/game/net/session/ReconnectEndToEndTest.cpp
)
target_link_libraries(test_game_net_session_e2e PRIVATE zorvo_server)
