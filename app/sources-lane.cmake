list(APPEND ZORVO_APP_SOURCES
  app/LaneShot.cpp
)
