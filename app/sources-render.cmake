list(APPEND ZORVO_APP_SOURCES
  app/Screenshot.cpp
)
