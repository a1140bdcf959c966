zorvo_add_test(lane_tests LABEL integration SOURCES
  tests/game/lane/LaneRollTest.cpp
  tests/game/lane/LaneTruthTest.cpp
)
zorvo_add_test(lane_unit_tests LABEL unit SOURCES
  tests/game/lane/LaneBallTest.cpp
  tests/game/lane/LanePinHullTest.cpp
  tests/game/lane/LanePinManagerTest.cpp
)
zorvo_add_test(lane_look_tests LABEL unit SOURCES
  tests/game/lane/LaneLookTest.cpp
)
add_dependencies(lane_look_tests zorvo_pictures)
