# Sound clips: synthesized at build time into the build tree's assets, one WAV per clip name.
add_executable(zorvo_soundgen tools/soundgen/SoundGen.cpp tools/soundgen/LaneSounds.cpp tools/soundgen/Synth.cpp)
target_include_directories(zorvo_soundgen PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(zorvo_soundgen PRIVATE ${ZORVO_WARNINGS})
target_link_libraries(zorvo_soundgen PRIVATE Threads::Threads)

set(ZORVO_SOUND_STAMP ${CMAKE_BINARY_DIR}/assets/090.Sound/clips.txt)
add_custom_command(
  OUTPUT ${ZORVO_SOUND_STAMP}
  COMMAND zorvo_soundgen ${CMAKE_BINARY_DIR}/assets
  DEPENDS zorvo_soundgen
  COMMENT "Synthesizing sound clips"
  VERBATIM)
add_custom_target(zorvo_sounds ALL DEPENDS ${ZORVO_SOUND_STAMP})
add_dependencies(zorvo zorvo_sounds)
