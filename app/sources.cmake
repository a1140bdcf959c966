set(ZORVO_APP_SOURCES
  app/main.cpp
)
