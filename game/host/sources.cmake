list(APPEND ZORVO_GAME_SOURCES
  game/host/AlleyScene.cpp
  game/host/BootScenes.cpp
  game/host/GameHost.cpp
  game/host/HookWiring.cpp
  game/host/HostTemplates.cpp
  game/host/PlayScreens.cpp
)
