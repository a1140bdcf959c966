zorvo_add_test(test_game_core_effects LABEL unit SOURCES
  tests/game/core/EffectsTest.cpp
  tests/game/core/FadeTest.cpp
)
