list(APPEND ZORVO_ENGINE_SOURCES
  engine/audio/AudioClip.cpp
  engine/audio/AudioSource.cpp
  engine/audio/AudioSystem.cpp
  engine/audio/MixerAudioBackend.cpp
  engine/audio/SilentAudioBackend.cpp
)
