# The roll recorder: throws the practice rival's shots on the headless lane and writes the rival's
# library (assets/roll_data.xml is made with it). A developer program, never shipped; developer
# builds have it, and a build can ask for it alone with -DZORVO_BUILD_ROLL_RECORDER=ON.
option(ZORVO_BUILD_ROLL_RECORDER "Build the roll recorder (always in developer builds)" OFF)
if(ZORVO_DEVELOPER OR ZORVO_BUILD_ROLL_RECORDER)
  add_executable(zorvo_rollrecord tools/rollrecord/RollRecorder.cpp tools/rollrecord/PracticeLane.cpp)
  target_include_directories(zorvo_rollrecord PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(zorvo_rollrecord PRIVATE ${ZORVO_WARNINGS})
  target_compile_definitions(zorvo_rollrecord PRIVATE ZORVO_ROLL_RIG_ASSETS="${CMAKE_SOURCE_DIR}/assets")
  target_link_libraries(zorvo_rollrecord PRIVATE zorvo_game)
endif()
