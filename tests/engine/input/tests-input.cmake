zorvo_add_test(test_engine_input LABEL unit SOURCES
  tests/engine/input/InputTest.cpp
)
