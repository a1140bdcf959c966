zorvo_add_test(lane_tests LABEL integration SOURCES
  tests/game/lane/LaneRollTest.cpp
)
