zorvo_add_bench(match_bench SOURCES
  bench/match/TrainGameBench.cpp
)
