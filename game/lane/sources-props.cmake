# The lane's props and sounds (game/lane/props/).
list(APPEND ZORVO_GAME_SOURCES
  game/lane/props/AnimActivator.cpp
  game/lane/props/BallSoundMgr.cpp
  game/lane/props/LaneSoundCues.cpp
  game/lane/props/PinSoundMgr.cpp
  game/lane/props/PinStateDisplay.cpp
  game/lane/props/ShadowProjectorCtrl.cpp
  game/lane/props/ZorvoFloorMoving.cpp
  game/lane/props/ZorvoFrontDispaly.cpp
)
