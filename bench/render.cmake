# Frame rate of the demo scene beside a bare GL loop drawing the same meshes; needs a display
# (run under xvfb-run), so it is not part of the test suite.
zorvo_add_bench(bench_render SOURCES bench/render/RenderBench.cpp app/DemoScene.cpp app/DemoPanel.cpp)
add_dependencies(bench_render zorvo_fonts)
