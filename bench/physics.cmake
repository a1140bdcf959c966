zorvo_add_bench(physics_bench SOURCES
  bench/physics/PhysicsRollBench.cpp
)
