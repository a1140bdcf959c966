list(APPEND ZORVO_GAME_SOURCES
  game/core/BGMSoundMgr.cpp
  game/core/EffectSoundMgr.cpp
  game/core/EnvironmentSoundMgr.cpp
  game/core/SoundMgr.cpp
)
