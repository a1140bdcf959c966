zorvo_add_test(test_game_sound LABEL unit SOURCES
  tests/game/core/SoundPlayersTest.cpp
)
add_dependencies(test_game_sound zorvo_sounds)
