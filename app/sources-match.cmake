list(APPEND ZORVO_APP_SOURCES
  app/TrainShot.cpp
)
