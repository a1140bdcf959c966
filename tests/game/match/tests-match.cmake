zorvo_add_test(test_game_match LABEL unit SOURCES
  tests/game/match/FrameScoringTest.cpp
  tests/game/match/ShootArrowTest.cpp
  tests/game/match/ThrowMathsTest.cpp
)
zorvo_add_test(test_game_match_flow LABEL integration SOURCES
  tests/game/match/TrainingThrowTest.cpp
)
