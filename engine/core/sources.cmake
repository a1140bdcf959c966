list(APPEND ZORVO_ENGINE_SOURCES
  engine/core/ClassInfo.cpp
  engine/core/Clock.cpp
  engine/core/Component.cpp
  engine/core/Log.cpp
  engine/core/MainThreadQueue.cpp
  engine/core/Object.cpp
  engine/core/RoutineScheduler.cpp
  engine/core/Runtime.cpp
  engine/core/SceneObject.cpp
  engine/core/Value.cpp
)
