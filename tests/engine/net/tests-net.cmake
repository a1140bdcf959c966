zorvo_add_test(test_engine_net LABEL unit SOURCES
  tests/engine/net/MainQueueTest.cpp
  tests/engine/net/DefaultTransportTest.cpp
)
zorvo_add_test(test_engine_net_transport LABEL integration SOURCES
  tests/engine/net/TransportTest.cpp
)
