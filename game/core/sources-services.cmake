list(APPEND ZORVO_GAME_SOURCES
  game/core/LogMgr.cpp
  game/core/MyGlobals.cpp
  game/core/PrefsMgr.cpp
  game/core/WyFileStream.cpp
  game/core/WyObjectPool.cpp
  game/core/WyObjectTemplateDesc.cpp
  game/core/WyPhysicsQueries.cpp
  game/core/WyShareObject.cpp
  game/core/WyUtil.cpp
  game/core/WyUtilObjects.cpp
  game/core/ZorvoConfigReader.cpp
  game/core/ZorvoSOCameraConfig.cpp
  game/core/ZorvoSOGameConfig.cpp
)
