# Launch to first frame of the game beside a bare SDL2 + GL window, whole processes; needs a display
# (run under xvfb-run), so it is not part of the test suite.
add_executable(bench_startup_bare bench/startup/BareWindow.cpp)
target_compile_options(bench_startup_bare PRIVATE ${ZORVO_WARNINGS})
target_link_libraries(bench_startup_bare PRIVATE SDL2::SDL2 PkgConfig::EPOXY)
zorvo_add_bench(bench_startup SOURCES bench/startup/StartupBench.cpp)
target_compile_definitions(bench_startup PRIVATE ZORVO_EXE="$<TARGET_FILE:zorvo>"
                                                 ZORVO_BARE_EXE="$<TARGET_FILE:bench_startup_bare>")
add_dependencies(bench_startup zorvo bench_startup_bare)
