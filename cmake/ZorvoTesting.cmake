find_package(GTest REQUIRED)
include(GoogleTest)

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

