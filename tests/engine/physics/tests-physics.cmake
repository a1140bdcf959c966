zorvo_add_test(physics_tests LABEL unit SOURCES
  tests/engine/physics/BallRollTest.cpp
  tests/engine/physics/ContactEventsTest.cpp
  tests/engine/physics/PhysicsQueriesTest.cpp
  tests/engine/physics/PhysicsSceneTest.cpp
  tests/engine/physics/RigidBodyTest.cpp
)
