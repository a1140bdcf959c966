zorvo_add_test(lane_props_tests LABEL unit SOURCES
  tests/game/lane/props/FrontDisplayTest.cpp
  tests/game/lane/props/LaneSoundsTest.cpp
  tests/game/lane/props/LanePropsTest.cpp
)
add_dependencies(lane_props_tests zorvo_sounds)
zorvo_add_test(lane_props_play_tests LABEL integration SOURCES
  tests/game/lane/props/LanePropsPlayTest.cpp
  tests/game/lane/props/LaneSoundCuesTest.cpp
)
add_dependencies(lane_props_play_tests zorvo_sounds)

# Window test: the front board over the rack, then after a pocket ball, drawn under Xvfb; the PNGs
# stay in the build tree (test-output/) for a person to open.
if(ZORVO_RUN_WINDOW_TESTS)
  set(ZORVO_PROPS_PNG_DIR ${CMAKE_BINARY_DIR}/test-output)
  file(MAKE_DIRECTORY ${ZORVO_PROPS_PNG_DIR})
  add_executable(test_lane_props_window tests/game/lane/props/FrontDisplayWindowTest.cpp)
  target_compile_options(test_lane_props_window PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_lane_props_window PRIVATE zorvo_test_support)
  target_compile_definitions(test_lane_props_window PRIVATE
    ZORVO_FRONT_DISPLAY_RACK_PNG="${ZORVO_PROPS_PNG_DIR}/front-display-rack.png"
    ZORVO_FRONT_DISPLAY_STRIKE_PNG="${ZORVO_PROPS_PNG_DIR}/front-display-strike.png")
  add_dependencies(test_lane_props_window zorvo_sounds zorvo_pictures)
  add_test(NAME lane.front_display_window
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_lane_props_window>)
  set_tests_properties(lane.front_display_window PROPERTIES LABELS window TIMEOUT 120
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config")
endif()
