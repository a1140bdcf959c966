list(APPEND ZORVO_ENGINE_SOURCES
  engine/net/Url.cpp
  engine/net/HostInfo.cpp
  engine/net/NetTransport.cpp
  engine/net/DesktopTransport.cpp
)
