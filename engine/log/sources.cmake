# The log channels and the percent-decoder (library zorvo_log): {fmt} and spdlog only, linked by the
# engine and the server.
list(APPEND ZORVO_LOG_SOURCES
  engine/log/LogChannel.cpp
  engine/log/PercentDecode.cpp
)
