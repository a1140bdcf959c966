find_package(GTest REQUIRED)
include(GoogleTest)

# Window tests draw under a virtual display. Where ZORVO_WINDOW_TESTS is off (the sanitizer tree) none
# of their programs is built; the developer-only ones, which run the game itself, are still registered
# wherever xvfb-run is.
find_program(ZORVO_XVFB_RUN xvfb-run)
if(ZORVO_WINDOW_TESTS AND ZORVO_XVFB_RUN)
  set(ZORVO_RUN_WINDOW_TESTS ON)
else()
  set(ZORVO_RUN_WINDOW_TESTS OFF)
endif()

# Test support code shared by every test binary (fakes, fixtures, the test server).
set(ZORVO_TEST_SUPPORT_SOURCES)
if(EXISTS ${CMAKE_SOURCE_DIR}/tests/support/sources.cmake)
  include(tests/support/sources.cmake)
endif()
add_library(zorvo_test_support STATIC ${ZORVO_TEST_SUPPORT_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
target_link_libraries(zorvo_test_support PUBLIC zorvo_game GTest::gtest GTest::gmock)
target_compile_definitions(zorvo_test_support PUBLIC ZORVO_TEST_ASSETS="${CMAKE_SOURCE_DIR}/assets"
                                                     ZORVO_BUILD_ASSETS="${CMAKE_BINARY_DIR}/assets")

# zorvo_add_test(<name> LABEL <unit|integration|window> SOURCES <files...>)
# One test binary per module; every test case is registered with CTest under the label.
function(zorvo_add_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${ZORVO_WARNINGS})
  target_link_libraries(${name} PRIVATE zorvo_test_support)
  gtest_discover_tests(${name} PROPERTIES LABELS ${ARG_LABEL} DISCOVERY_TIMEOUT 60)
endfunction()

