zorvo_add_test(test_engine_tween LABEL unit SOURCES
  tests/engine/tween/EaseTest.cpp
  tests/engine/tween/TweenTest.cpp
)
