list(APPEND ZORVO_GAME_SOURCES
  game/core/shell/BackButtonMgr.cpp
  game/core/shell/PopupCtrl.cpp
  game/core/shell/PopupMgr.cpp
  game/core/shell/PreventInputMgr.cpp
  game/core/shell/Popup_NetworkDisconnection.cpp
  game/core/shell/Popup_SelfClosing.cpp
  game/core/shell/ProceedingMgr.cpp
  game/core/shell/ShellPopups.cpp
  game/core/shell/ZorvoUIDialogBase.cpp
  game/core/shell/ZorvoUIDialogManager.cpp
  game/core/shell/ZorvoUIManager.cpp
  game/core/shell/ZorvoUIMsgbox.cpp
  game/core/shell/ZorvoUIMsgboxManager.cpp
)
