# The game window opens, runs real-time frames under a virtual display and closes cleanly.
if(ZORVO_RUN_WINDOW_TESTS)
  add_test(NAME PlayModeRunsFramesInAWindow
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:zorvo> --frames 20)
  set_tests_properties(PlayModeRunsFramesInAWindow PROPERTIES LABELS window TIMEOUT 120
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data")
endif()

# A frame count that is not a whole number in range is refused before anything opens.
foreach(frames 0 -5 12abc 99999999999 1000001)
  add_test(NAME FramesOutOfRangeAreRefused.play.${frames} COMMAND $<TARGET_FILE:zorvo> --frames ${frames})
  add_test(NAME FramesOutOfRangeAreRefused.screenshot.${frames}
           COMMAND $<TARGET_FILE:zorvo> --screenshot ${CMAKE_BINARY_DIR}/test-output/refused.png --frames ${frames})
  set_tests_properties(FramesOutOfRangeAreRefused.play.${frames} FramesOutOfRangeAreRefused.screenshot.${frames}
                       PROPERTIES LABELS unit TIMEOUT 30 PASS_REGULAR_EXPRESSION "--frames wants a whole number")
endforeach()

# A --server value that is not a ws:// or wss:// address with a port is refused before anything opens.
set(zorvo_bad_servers "http://lan:8011/" "ws://lan" "wss://:8011/" "ws://lan:0/" "ws://lan:70000/" "ws://l%20an:8011/" "ws://lan:80ab/")
set(zorvo_bad_server_index 0)
foreach(server IN LISTS zorvo_bad_servers)
  math(EXPR zorvo_bad_server_index "${zorvo_bad_server_index} + 1")
  add_test(NAME ServerArgumentsThatAreNoServerAddressAreRefused.${zorvo_bad_server_index}
           COMMAND $<TARGET_FILE:zorvo> --server ${server})
  set_tests_properties(ServerArgumentsThatAreNoServerAddressAreRefused.${zorvo_bad_server_index}
                       PROPERTIES LABELS unit TIMEOUT 30 PASS_REGULAR_EXPRESSION "--server wants ws://HOST:PORT/")
endforeach()
