list(APPEND ZORVO_ENGINE_SOURCES
  engine/core/Log.cpp
)
