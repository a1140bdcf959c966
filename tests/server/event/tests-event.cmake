zorvo_add_test(test_server_event LABEL integration SOURCES
  tests/server/event/EventChallengeTest.cpp
  tests/server/event/EventRefereeTest.cpp
)
target_link_libraries(test_server_event PRIVATE zorvo_server)
