zorvo_add_test(test_engine_net LABEL unit SOURCES
  tests/engine/net/MainQueueTest.cpp
)
