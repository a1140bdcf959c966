list(APPEND ZORVO_APP_SOURCES
  app/CheckData.cpp
)
