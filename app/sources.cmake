list(APPEND ZORVO_APP_SOURCES
  app/main.cpp
  app/PlayMode.cpp
  app/AutoPlay.cpp
  app/LaneView.cpp
  app/FrameCapture.cpp
  app/FrameCount.cpp
  app/OwnServer.cpp
)
