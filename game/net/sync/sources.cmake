list(APPEND ZORVO_GAME_SOURCES
  game/net/sync/ZorvoNetSync.cpp
  game/net/sync/ZorvoOffLineServer.cpp
)
