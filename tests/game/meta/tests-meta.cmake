zorvo_add_test(test_game_meta LABEL unit SOURCES
  tests/game/meta/inventory/BallInventoryTest.cpp
  tests/game/meta/inventory/BallLooksTest.cpp
  tests/game/meta/inventory/PinInventoryTest.cpp
)
zorvo_add_test(test_game_meta_e2e LABEL integration SOURCES
  tests/game/meta/inventory/InventoryEndToEndTest.cpp
)
target_link_libraries(test_game_meta_e2e PRIVATE zorvo_server)

# The inventories' panels and popups and the lane's ball in three shells, written as PNGs.
if(ZORVO_RUN_WINDOW_TESTS)
  add_executable(test_inventory_window tests/game/meta/inventory/InventoryWindowTest.cpp)
  target_compile_options(test_inventory_window PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(test_inventory_window PRIVATE zorvo_test_support)
  target_compile_definitions(test_inventory_window PRIVATE ZORVO_INVENTORY_PNG_DIR="${CMAKE_BINARY_DIR}/test-output")
  add_dependencies(test_inventory_window zorvo_pictures zorvo_fonts zorvo_ui_pictures)
  add_test(NAME InventoryWindow.PanelsPopupsAndBalls
           COMMAND ${ZORVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_inventory_window>)
  set_tests_properties(InventoryWindow.PanelsPopupsAndBalls PROPERTIES
                       LABELS window TIMEOUT 200 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-output)
endif()
