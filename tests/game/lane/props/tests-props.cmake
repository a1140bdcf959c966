zorvo_add_test(lane_props_tests LABEL unit SOURCES
  tests/game/lane/props/FrontDisplayTest.cpp
  tests/game/lane/props/LaneSoundsTest.cpp
  tests/game/lane/props/LanePropsTest.cpp
)
add_dependencies(lane_props_tests zorvo_sounds)
zorvo_add_test(lane_props_play_tests LABEL integration SOURCES
  tests/game/lane/props/LanePropsPlayTest.cpp
)
add_dependencies(lane_props_play_tests zorvo_sounds)
