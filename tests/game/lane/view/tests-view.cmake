zorvo_add_test(test_game_lane_view LABEL unit SOURCES
  tests/game/lane/view/CameraBehaviourTest.cpp
  tests/game/lane/view/CameraControlTest.cpp
)
zorvo_add_test(test_game_lane_preview LABEL integration SOURCES
  tests/game/lane/view/PreviewTest.cpp
)
