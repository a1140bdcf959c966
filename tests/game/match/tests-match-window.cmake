# One training throw through the pointer in a hidden window; the picture shows the pins falling.
if(ZORVO_RUN_WINDOW_TESTS)
  add_test(NAME TrainingThrowInAWindow
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:zorvo>
                   --train-shot ${CMAKE_BINARY_DIR}/train-shot.png
                   --aim-shot ${CMAKE_BINARY_DIR}/train-aim.png)
  set_tests_properties(TrainingThrowInAWindow PROPERTIES LABELS window TIMEOUT 120
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config")
endif()
