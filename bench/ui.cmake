zorvo_add_bench(bench_ui SOURCES bench/ui/UiBench.cpp)
