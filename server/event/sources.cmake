# The event challenges of the companion server (spare and strike).
list(APPEND ZORVO_SERVER_SOURCES
  server/event/EventPlays.cpp
  server/event/EventReferee.cpp
  server/event/EventRoom.cpp
  server/event/EventRules.cpp
  server/event/EventService.cpp
)
