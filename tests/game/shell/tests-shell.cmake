zorvo_add_test(test_game_shell LABEL unit SOURCES
  tests/game/shell/BootFlowTest.cpp
  tests/game/shell/BusyAndBlockerTest.cpp
  tests/game/shell/DeveloperToolsTest.cpp
  tests/game/shell/MorePopupsTest.cpp
  tests/game/shell/OptionsTest.cpp
  tests/game/shell/PopupStackTest.cpp
  tests/game/shell/ScreenQueuesTest.cpp
  tests/game/shell/ShellPopupsTest.cpp
)

# Window test: the message popup and the connection-lost popup drawn by the GL renderer in a hidden
# window under Xvfb; the PNGs stay in the build tree for a person to open.
if(ZORVO_RUN_WINDOW_TESTS)
  set(ZORVO_SHELL_PNG_DIR ${CMAKE_BINARY_DIR}/test-output)
  add_executable(test_game_shell_window tests/game/shell/ShellPopupsWindowTest.cpp)
  target_compile_options(test_game_shell_window PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_game_shell_window PRIVATE zorvo_test_support)
  target_compile_definitions(test_game_shell_window PRIVATE
    ZORVO_SHELL_COMMON_PNG="${ZORVO_SHELL_PNG_DIR}/shell-common-popup.png"
    ZORVO_SHELL_DISCONNECT_PNG="${ZORVO_SHELL_PNG_DIR}/shell-disconnection-popup.png"
    ZORVO_SHELL_DECISION_PNG="${ZORVO_SHELL_PNG_DIR}/shell-disconnection-decision.png"
    ZORVO_SHELL_OPTIONS_PNG="${ZORVO_SHELL_PNG_DIR}/shell-options-settings.png"
    ZORVO_SHELL_SUPPORT_PNG="${ZORVO_SHELL_PNG_DIR}/shell-options-support.png"
    ZORVO_SHELL_EXIT_PNG="${ZORVO_SHELL_PNG_DIR}/shell-exit-popup.png"
    ZORVO_SHELL_RIVAL_PNG="${ZORVO_SHELL_PNG_DIR}/shell-rival-left-popup.png")
  add_dependencies(test_game_shell_window zorvo_fonts zorvo_ui_pictures)
  add_test(NAME shell.popups_window
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_game_shell_window>)
  set_tests_properties(shell.popups_window PROPERTIES LABELS window TIMEOUT 120)
  file(MAKE_DIRECTORY ${ZORVO_SHELL_PNG_DIR})
endif()

# The message box layer, with the version check against the real game server on a loopback port.
zorvo_add_test(test_game_shell_e2e LABEL integration SOURCES
  tests/game/shell/MessageBoxTest.cpp
)
target_link_libraries(test_game_shell_e2e PRIVATE zorvo_server)
