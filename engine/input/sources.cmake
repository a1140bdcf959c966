list(APPEND ZORVO_ENGINE_SOURCES
  engine/input/Input.cpp
  engine/input/ScriptedInput.cpp
  engine/input/SdlInputSource.cpp
)
