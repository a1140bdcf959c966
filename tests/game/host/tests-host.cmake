zorvo_add_test(test_game_host LABEL integration SOURCES
  tests/game/host/BootScenesTest.cpp
  tests/game/host/GameHostTest.cpp
  tests/game/host/HookWiringTest.cpp
)

# Real SDL events in a shown window: run under a virtual display.
if(ZORVO_RUN_WINDOW_TESTS)
  add_executable(test_game_host_window tests/game/host/HostWindowTest.cpp)
  target_compile_options(test_game_host_window PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_game_host_window PRIVATE zorvo_test_support)
  add_dependencies(test_game_host_window zorvo_pictures zorvo_fonts)
  add_test(NAME HostWindow.AClickInTheWindowReachesTheButtonAndTheBarsTakeNone
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_game_host_window>)
  set_tests_properties(HostWindow.AClickInTheWindowReachesTheButtonAndTheBarsTakeNone PROPERTIES
                       LABELS window TIMEOUT 120 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endif()

# The title with its loading bar, written as a PNG for a person to open.
if(ZORVO_RUN_WINDOW_TESTS)
  add_executable(test_game_host_boot_window tests/game/host/BootWindowTest.cpp)
  target_compile_options(test_game_host_boot_window PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_game_host_boot_window PRIVATE zorvo_test_support)
  target_compile_definitions(test_game_host_boot_window PRIVATE
    ZORVO_BOOT_TITLE_PNG="${CMAKE_BINARY_DIR}/test-output/boot-title.png"
    ZORVO_BOOT_NO_CONNECTION_PNG="${CMAKE_BINARY_DIR}/test-output/boot-title-no-connection.png")
  add_dependencies(test_game_host_boot_window zorvo_pictures zorvo_fonts zorvo_ui_pictures)
  add_test(NAME BootWindow.TheTitleShowsItsBarPartWayAndWhatItWaitsFor
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_game_host_boot_window>)
  set_tests_properties(BootWindow.TheTitleShowsItsBarPartWayAndWhatItWaitsFor PROPERTIES
                       LABELS window TIMEOUT 120 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-output)
endif()

# The alley at the three graphics qualities, written as PNGs for a person to open.
if(ZORVO_RUN_WINDOW_TESTS)
  add_executable(test_game_host_quality_window tests/game/host/AlleyQualityWindowTest.cpp)
  target_compile_options(test_game_host_quality_window PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_game_host_quality_window PRIVATE zorvo_test_support)
  target_compile_definitions(test_game_host_quality_window PRIVATE
    ZORVO_ALLEY_LOW_PNG="${CMAKE_BINARY_DIR}/test-output/alley-quality-low.png"
    ZORVO_ALLEY_MIDDLE_PNG="${CMAKE_BINARY_DIR}/test-output/alley-quality-middle.png"
    ZORVO_ALLEY_HIGH_PNG="${CMAKE_BINARY_DIR}/test-output/alley-quality-high.png")
  add_dependencies(test_game_host_quality_window zorvo_pictures zorvo_fonts zorvo_ui_pictures)
  add_test(NAME AlleyQualityWindow.LowDropsTheLightsMiddleShowsThemAndHighAddsTheirReflections
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_game_host_quality_window>)
  set_tests_properties(AlleyQualityWindow.LowDropsTheLightsMiddleShowsThemAndHighAddsTheirReflections PROPERTIES
                       LABELS window TIMEOUT 120 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-output)
endif()
