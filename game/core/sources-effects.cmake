list(APPEND ZORVO_GAME_SOURCES
  game/core/AnimatedTextureUVs.cpp
  game/core/ReCalculateMeshNormal.cpp
  game/core/TextureSwitchCtrl.cpp
  game/core/WyActiveWithFadein.cpp
  game/core/WyDeactivateObject.cpp
  game/core/WyShakeObject.cpp
  game/core/WyTweenShake.cpp
  game/core/WyTweenTrigger.cpp
  game/core/WyUICanvasFadein.cpp
  game/core/WyUIFadein.cpp
  game/core/WyUIWithFadeout.cpp
  game/core/WyUnscaledParticle.cpp
  game/core/WyUtilTween.cpp
)
