# The game message codec beside bare msgpack-cxx.
zorvo_add_bench(net_codec_bench SOURCES bench/net/CodecBench.cpp)
