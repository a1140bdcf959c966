list(APPEND ZORVO_GAME_SOURCES
  game/core/ui/CanvasBGMgr.cpp
  game/core/ui/FillAmountCtrl.cpp
  game/core/ui/ListRow.cpp
  game/core/ui/MessageBoxLayer.cpp
  game/core/ui/NotiAlarmMgr.cpp
  game/core/ui/PopupFrame.cpp
  game/core/ui/ProceedingMgr.cpp
  game/core/ui/ScreenKit.cpp
  game/core/ui/ScrollViewHelpers.cpp
  game/core/ui/SmallSwitches.cpp
  game/core/ui/ToolTipCtrl.cpp
  game/core/ui/UiPictures.cpp
  game/core/ui/UiTheme.cpp
  game/core/ui/ZorvoUIMsgbox.cpp
  game/core/ui/ZorvoUIMsgboxManager.cpp
)
