zorvo_add_test(test_engine_core LABEL unit SOURCES
  tests/engine/core/LogTest.cpp
)
