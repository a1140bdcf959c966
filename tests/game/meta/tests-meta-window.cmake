# The gold shop, the purchase sheet and the ad video overlay, written as PNGs for a person to open.
if(ZORVO_RUN_WINDOW_TESTS)
  add_executable(test_store_window tests/game/meta/StoreWindowTest.cpp)
  target_compile_options(test_store_window PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_store_window PRIVATE zorvo_test_support)
  target_compile_definitions(test_store_window PRIVATE ZORVO_STORE_PNG_DIR="${CMAKE_BINARY_DIR}/test-output")
  add_dependencies(test_store_window zorvo_pictures zorvo_fonts zorvo_ui_pictures)
  add_test(NAME StoreWindow.TheGoldShopThePurchaseSheetAndTheVideoMidCountdown
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_store_window>)
  set_tests_properties(StoreWindow.TheGoldShopThePurchaseSheetAndTheVideoMidCountdown PROPERTIES
                       LABELS window TIMEOUT 120 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-output)
endif()
