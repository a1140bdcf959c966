list(APPEND ZORVO_TEST_SUPPORT_SOURCES
  tests/support/FakeTransport.cpp
  tests/support/LaneGesture.cpp
  tests/support/LoopbackServer.cpp
  tests/support/ScriptedPlayer.cpp
  tests/support/SelfSignedCertificate.cpp
  tests/support/WindowCapture.cpp
)
