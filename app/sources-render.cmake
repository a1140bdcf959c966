list(APPEND ZORVO_APP_SOURCES
  app/DemoScene.cpp
  app/Screenshot.cpp
)
