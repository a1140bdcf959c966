zorvo_add_bench(bench_bus SOURCES bench/bus/BusBench.cpp bench/bus/PlainSink.cpp)
