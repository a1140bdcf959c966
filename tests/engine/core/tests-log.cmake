zorvo_add_test(test_engine_core LABEL unit SOURCES
  tests/engine/core/CallbackFaultsTest.cpp
  tests/engine/core/LogTest.cpp
  tests/engine/core/SceneLifecycleTest.cpp
  tests/engine/core/TreeSafetyTest.cpp
  tests/engine/core/RoutineTest.cpp
  tests/engine/core/SceneCacheTest.cpp
  tests/engine/core/ValueTest.cpp
)
