# Frame rate of the game's view beside a bare GL loop drawing the same meshes; needs a display
# (run under xvfb-run), so it is not part of the test suite.
zorvo_add_bench(bench_render SOURCES bench/render/RenderBench.cpp app/LaneView.cpp)
add_dependencies(bench_render zorvo_pictures)
add_dependencies(bench_render zorvo_fonts)
