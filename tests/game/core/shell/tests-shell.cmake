zorvo_add_test(test_game_core_shell LABEL unit SOURCES
  tests/game/core/shell/BootFlowTest.cpp
  tests/game/core/shell/BusyAndBlockerTest.cpp
  tests/game/core/shell/DeveloperToolsTest.cpp
  tests/game/core/shell/MorePopupsTest.cpp
  tests/game/core/shell/OptionsTest.cpp
  tests/game/core/shell/PopupStackTest.cpp
  tests/game/core/shell/ScreenQueuesTest.cpp
  tests/game/core/shell/ShellPopupsTest.cpp
)

# Window test: the message popup and the connection-lost popup drawn by the GL renderer in a hidden
# window under Xvfb; the PNGs stay in the build tree for a person to open.
find_program(ZORVO_XVFB_RUN xvfb-run)
if(ZORVO_XVFB_RUN)
  set(ZORVO_SHELL_PNG_DIR ${CMAKE_BINARY_DIR}/test-output)
  add_executable(test_game_core_shell_window tests/game/core/shell/ShellPopupsWindowTest.cpp)
  target_compile_options(test_game_core_shell_window PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_game_core_shell_window PRIVATE zorvo_test_support)
  target_compile_definitions(test_game_core_shell_window PRIVATE
    ZORVO_SHELL_COMMON_PNG="${ZORVO_SHELL_PNG_DIR}/shell-common-popup.png"
    ZORVO_SHELL_DISCONNECT_PNG="${ZORVO_SHELL_PNG_DIR}/shell-disconnection-popup.png"
    ZORVO_SHELL_DECISION_PNG="${ZORVO_SHELL_PNG_DIR}/shell-disconnection-decision.png"
    ZORVO_SHELL_OPTIONS_PNG="${ZORVO_SHELL_PNG_DIR}/shell-options-settings.png"
    ZORVO_SHELL_SUPPORT_PNG="${ZORVO_SHELL_PNG_DIR}/shell-options-support.png"
    ZORVO_SHELL_EXIT_PNG="${ZORVO_SHELL_PNG_DIR}/shell-exit-popup.png")
  add_dependencies(test_game_core_shell_window zorvo_fonts zorvo_ui_pictures)
  add_test(NAME shell.popups_window
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_game_core_shell_window>)
  set_tests_properties(shell.popups_window PROPERTIES LABELS window TIMEOUT 120)
  file(MAKE_DIRECTORY ${ZORVO_SHELL_PNG_DIR})
endif()
