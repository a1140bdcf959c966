# The game window opens, runs real-time frames under a virtual display and closes cleanly.
find_program(ZORVO_XVFB_RUN xvfb-run)
if(ZORVO_XVFB_RUN)
  add_test(NAME PlayModeRunsFramesInAWindow
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:zorvo> --frames 20)
  set_tests_properties(PlayModeRunsFramesInAWindow PROPERTIES LABELS window TIMEOUT 120
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data")
endif()
