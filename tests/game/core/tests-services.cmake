zorvo_add_test(test_game_core_services LABEL unit SOURCES
  tests/game/core/CoreComponentsTest.cpp
  tests/game/core/LogMgrTest.cpp
  tests/game/core/PrefsMgrTest.cpp
  tests/game/core/WyObjectPoolTest.cpp
  tests/game/core/ZorvoGlobalKeyTest.cpp
  tests/game/core/WyUtilPhysicsWorldTest.cpp
  tests/game/core/WyUtilTest.cpp
  tests/game/core/ZorvoResourceManagerTest.cpp
  tests/game/core/ZorvoConfigTest.cpp
)
