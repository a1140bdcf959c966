zorvo_add_test(test_game_lobby_channel LABEL unit SOURCES
  tests/game/lobby/channel/ChannelTest.cpp
)
add_dependencies(test_game_lobby_channel zorvo_sounds zorvo_fonts zorvo_ui_pictures)

# The stage carousel as a player sees it, written as PNGs for a person to open.
if(ZORVO_RUN_WINDOW_TESTS)
  add_executable(test_lobby_channel_window tests/game/lobby/channel/ChannelWindowTest.cpp)
  target_compile_options(test_lobby_channel_window PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_lobby_channel_window PRIVATE zorvo_test_support)
  target_compile_definitions(test_lobby_channel_window PRIVATE ZORVO_CHANNEL_PNG_DIR="${CMAKE_BINARY_DIR}/test-output"
                             ZORVO_TEST_ASSETS="${CMAKE_SOURCE_DIR}/assets")
  add_dependencies(test_lobby_channel_window zorvo_pictures zorvo_fonts zorvo_ui_pictures)
  add_test(NAME ChannelWindow.TheCarouselOnAnOpenAndALockedStageMidDragAndUnlocking
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_lobby_channel_window>)
  set_tests_properties(ChannelWindow.TheCarouselOnAnOpenAndALockedStageMidDragAndUnlocking PROPERTIES
                       LABELS window TIMEOUT 120 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-output)
endif()
