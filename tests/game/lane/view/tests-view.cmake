zorvo_add_test(test_game_lane_view LABEL unit SOURCES
  tests/game/lane/view/AuxCameraTest.cpp
  tests/game/lane/view/CameraBehaviourTest.cpp
  tests/game/lane/view/CameraControlTest.cpp
)
zorvo_add_test(test_game_lane_preview LABEL integration SOURCES
  tests/game/lane/view/PreviewTest.cpp
)

# Window test: the aiming view with the trajectory preview and the camera at HIT, as pictures.
if(ZORVO_RUN_WINDOW_TESTS)
  add_executable(test_lane_view_window tests/game/lane/view/LaneViewWindowTest.cpp)
  target_compile_options(test_lane_view_window PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_lane_view_window PRIVATE zorvo_test_support)
  target_compile_definitions(test_lane_view_window PRIVATE ZORVO_LANE_VIEW_PNG_DIR="${CMAKE_BINARY_DIR}/test-output")
  add_test(NAME LaneViewWindow
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_lane_view_window>)
  set_tests_properties(LaneViewWindow PROPERTIES LABELS window TIMEOUT 180
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config")
endif()
