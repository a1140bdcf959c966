zorvo_add_test(test_server LABEL integration SOURCES
  tests/server/AuthServiceTest.cpp
  tests/server/EmbeddedServerTest.cpp
  tests/server/GameRefereeTest.cpp
  tests/server/GameRefereeItemsTest.cpp
  tests/server/OnlineMatchTest.cpp
  tests/server/HttpApiTest.cpp
  tests/server/MatchmakerTest.cpp
  tests/server/QueryTest.cpp
  tests/server/ServerEndToEndTest.cpp
  tests/server/ServerTlsTest.cpp
  tests/server/StoreTest.cpp
)
target_link_libraries(test_server PRIVATE zorvo_server)
zorvo_add_test(test_server_economy LABEL integration SOURCES
  tests/server/economy/EconomyTest.cpp
  tests/server/economy/EconomyPropertyTest.cpp
)
target_link_libraries(test_server_economy PRIVATE zorvo_server)
