zorvo_add_test(test_game_ui LABEL unit SOURCES
  tests/game/core/ui/ScreenKitTest.cpp
  tests/game/core/ui/SmallControlsTest.cpp
  tests/game/core/ui/UiPicturesTest.cpp
)
add_dependencies(test_game_ui zorvo_fonts zorvo_ui_pictures)

# Window test: the kit's sample popup drawn by the GL renderer in a hidden window under Xvfb; the
# PNG stays in the build tree for a person to open.
if(ZORVO_RUN_WINDOW_TESTS)
  set(ZORVO_UI_SAMPLE_PNG ${CMAKE_BINARY_DIR}/test-output/ui-sample-popup.png)
  add_executable(test_game_ui_window tests/game/core/ui/SamplePopupWindowTest.cpp)
  target_compile_options(test_game_ui_window PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_game_ui_window PRIVATE zorvo_test_support)
  target_compile_definitions(test_game_ui_window PRIVATE ZORVO_UI_SAMPLE_PNG="${ZORVO_UI_SAMPLE_PNG}")
  add_dependencies(test_game_ui_window zorvo_fonts zorvo_ui_pictures)
  add_test(NAME ui.sample_popup
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_game_ui_window>)
  set_tests_properties(ui.sample_popup PROPERTIES LABELS window TIMEOUT 120)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-output)
endif()
