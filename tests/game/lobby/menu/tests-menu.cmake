# The lobby's cost in a shown window under the virtual display (the frame limiter at work).
if(ZORVO_RUN_WINDOW_TESTS)
  add_executable(test_lobby_cpu_window tests/game/lobby/menu/LobbyCpuWindowTest.cpp)
  target_compile_options(test_lobby_cpu_window PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_lobby_cpu_window PRIVATE zorvo_test_support)
  add_dependencies(test_lobby_cpu_window zorvo_pictures zorvo_fonts zorvo_ui_pictures)
  add_test(NAME LobbyCpuWindow.AStillLobbyDrawsAtHalfTheDisplayRateAndKeepsUnderACoreBusy
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_lobby_cpu_window>)
  set_tests_properties(LobbyCpuWindow.AStillLobbyDrawsAtHalfTheDisplayRateAndKeepsUnderACoreBusy PROPERTIES
                       LABELS window TIMEOUT 120 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endif()

zorvo_add_test(test_lobby_menu LABEL unit SOURCES
  tests/game/lobby/menu/MainMenuTest.cpp
  tests/game/lobby/menu/ToastTest.cpp
)

# The home screen, each menu item's panel and the toasts, written as PNGs for a person to open.
if(ZORVO_RUN_WINDOW_TESTS)
  add_executable(test_lobby_home_window tests/game/lobby/menu/LobbyHomeWindowTest.cpp)
  target_compile_options(test_lobby_home_window PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_lobby_home_window PRIVATE zorvo_test_support)
  target_compile_definitions(test_lobby_home_window PRIVATE ZORVO_LOBBY_PNG_DIR="${CMAKE_BINARY_DIR}/test-output")
  add_dependencies(test_lobby_home_window zorvo_pictures zorvo_fonts zorvo_ui_pictures)
  add_test(NAME LobbyHomeWindow.TheHomeEachMenuPanelAndTheToasts
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_lobby_home_window>)
  set_tests_properties(LobbyHomeWindow.TheHomeEachMenuPanelAndTheToasts PROPERTIES
                       LABELS window TIMEOUT 120 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-output)
endif()
