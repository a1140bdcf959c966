# The stage carousel (the lobby's channel screen): its cards, drag and oil-zone widget.
list(APPEND ZORVO_GAME_SOURCES
  game/lobby/channel/ChannelScreen.cpp
  game/lobby/channel/InertiaCtrl.cpp
  game/lobby/channel/SwipeMgr.cpp
  game/lobby/channel/UIChannelCtrl.cpp
  game/lobby/channel/UIChannelMgr.cpp
  game/lobby/channel/UIOilzoneDetailCtrl.cpp
)
