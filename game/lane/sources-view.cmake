list(APPEND ZORVO_GAME_SOURCES
  game/lane/view/CameraMath.cpp
  game/lane/view/PreviewWorld.cpp
  game/lane/view/ReplayCameraFlight.cpp
  game/lane/view/TweenGuideArrow.cpp
  game/lane/view/ZorvoCameraControl.cpp
  game/lane/view/ZorvoCameraFollow.cpp
  game/lane/view/ZorvoCameraLookAt.cpp
  game/lane/view/ZorvoCameraLookDirection.cpp
  game/lane/view/ZorvoCameraLookPosition.cpp
  game/lane/view/ZorvoCameraPosition.cpp
  game/lane/view/ZorvoCameraShake.cpp
  game/lane/view/ZorvoCameraZoom.cpp
  game/lane/view/ZorvoGuideLed.cpp
  game/lane/view/ZorvoSimmulateBall.cpp
)
