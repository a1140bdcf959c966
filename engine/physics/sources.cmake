list(APPEND ZORVO_ENGINE_SOURCES
  engine/physics/Collider.cpp
  engine/physics/CollisionShape.cpp
  engine/physics/HullOnBoxAlgorithm.cpp
  engine/physics/PhysicsLayers.cpp
  engine/physics/PhysicsMaterial.cpp
  engine/physics/PhysicsQueries.cpp
  engine/physics/PhysicsSystem.cpp
  engine/physics/PhysicsWorld.cpp
  engine/physics/RigidBody.cpp
  engine/physics/TouchTest.cpp
  engine/physics/TouchingWorld.cpp
)
