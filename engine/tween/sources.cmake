list(APPEND ZORVO_ENGINE_SOURCES
  engine/tween/Ease.cpp
  engine/tween/Tween.cpp
  engine/tween/TweenComponent.cpp
  engine/tween/TweenManager.cpp
  engine/tween/TweenPath.cpp
  engine/tween/TweenTable.cpp
  engine/tween/TweenTargets.cpp
  engine/tween/Tweens.cpp
)
