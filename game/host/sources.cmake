list(APPEND ZORVO_GAME_SOURCES
  game/host/AlleyScene.cpp
  game/host/GameHost.cpp
  game/host/HostTemplates.cpp
)
