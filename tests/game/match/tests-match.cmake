zorvo_add_test(test_game_match LABEL unit SOURCES
  tests/game/match/FrameScoringTest.cpp
  tests/game/match/MatchRecorder.cpp
  tests/game/match/RollRecordTest.cpp
  tests/game/match/ShootArrowTest.cpp
  tests/game/match/ThrowMathsTest.cpp
  tests/game/match/ThrowScoreTest.cpp
)
zorvo_add_test(test_game_match_flow LABEL integration SOURCES
  tests/game/match/GameMasterTest.cpp
  tests/game/match/LaneMasterTest.cpp
  tests/game/match/MatchRecorder.cpp
  tests/game/match/NetGameTest.cpp
  tests/game/match/PlayerTest.cpp
  tests/game/match/PracticeGameTest.cpp
  tests/game/match/ReplayTest.cpp
  tests/game/match/RollStatesTest.cpp
  tests/game/match/ScriptedServer.cpp
  tests/game/match/StateTrace.cpp
  tests/game/match/TrainingThrowTest.cpp
  tests/game/match/TutorialGameTest.cpp
)
# The packaged roll records replayed by the practice rival on the headless lane (the recorder's rig).
zorvo_add_test(test_game_roll_data LABEL integration SOURCES
  tests/game/match/RollDataReplayTest.cpp
  tools/rollrecord/PracticeLane.cpp
)
target_compile_definitions(test_game_roll_data PRIVATE ZORVO_ROLL_RIG_ASSETS="${CMAKE_SOURCE_DIR}/assets")
