# The game's view in the portrait frame: the real executable writes the first alley and its panel
# under Xvfb (software GL) at the portrait size and in a landscape window (letterboxed);
# test_app_window then looks at both PNGs. They stay in the build tree for a person to open.
if(ZORVO_RUN_WINDOW_TESTS)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-output)
  set(ZORVO_VIEW_PNG_DIR ${CMAKE_BINARY_DIR}/test-output)
  foreach(size 540x960 1280x720)
    string(REPLACE "x" ";" wh ${size})
    list(GET wh 0 w)
    list(GET wh 1 h)
    add_test(NAME app.view_screenshot_${size}
             COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:zorvo>
                     --screenshot ${ZORVO_VIEW_PNG_DIR}/view-${size}.png --width ${w} --height ${h})
    set_tests_properties(app.view_screenshot_${size} PROPERTIES LABELS window FIXTURES_SETUP app_view_png
                         TIMEOUT 120 ENVIRONMENT "SDL_AUDIODRIVER=dummy;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config")
  endforeach()
  add_executable(test_app_window tests/app/ViewPictureTest.cpp)
  target_compile_options(test_app_window PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_app_window PRIVATE zorvo_test_support)
  target_compile_definitions(test_app_window PRIVATE ZORVO_VIEW_PNG_DIR="${ZORVO_VIEW_PNG_DIR}")
  target_include_directories(test_app_window PRIVATE ${CMAKE_SOURCE_DIR})
  gtest_discover_tests(test_app_window PROPERTIES LABELS window FIXTURES_REQUIRED app_view_png DISCOVERY_TIMEOUT 60)
endif()
