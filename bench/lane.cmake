zorvo_add_bench(lane_bench SOURCES
  bench/lane/LaneRollBench.cpp
)
