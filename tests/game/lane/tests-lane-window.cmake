# Developer builds: the lane-shot mode plays a pocket ball on the game's lane under a virtual display
# and writes the frame of the pins falling as a PNG. CI runs it in the sanitizer tree, without the
# leak check: the GL driver's one-time set-up shows there as leaks that no suppression can name
# (tools/lsan-suppressions.txt); memory errors and undefined behaviour still stop it.
if(ZORVO_DEVELOPER)
  if(ZORVO_XVFB_RUN)
    add_test(NAME LaneShotWritesThePinsFalling
             COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:zorvo>
                     --lane-shot ${CMAKE_BINARY_DIR}/lane-shot.png)
    set_tests_properties(LaneShotWritesThePinsFalling PROPERTIES LABELS window TIMEOUT 120
                         ENVIRONMENT "SDL_AUDIODRIVER=dummy;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config;ASAN_OPTIONS=detect_leaks=0")
  endif()
endif()
