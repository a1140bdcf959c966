list(APPEND ZORVO_ENGINE_SOURCES
  engine/physics/CollisionShape.cpp
  engine/physics/PhysicsLayers.cpp
  engine/physics/PhysicsMaterial.cpp
  engine/physics/PhysicsQueries.cpp
  engine/physics/PhysicsWorld.cpp
  engine/physics/RigidBody.cpp
)
