zorvo_add_test(test_engine_audio LABEL unit SOURCES
  tests/engine/audio/AudioTest.cpp
)
# The clip-resolution tests read the clips the build synthesizes.
add_dependencies(test_engine_audio zorvo_sounds)
