# Frame rate of the aiming view with the trajectory preview beside the plain lane view; needs a
# display (run under xvfb-run), so it is not part of the test suite.
zorvo_add_bench(bench_laneview SOURCES bench/laneview/AimViewBench.cpp)
add_dependencies(bench_laneview zorvo_pictures)
add_dependencies(bench_laneview zorvo_fonts)
