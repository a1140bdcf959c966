list(APPEND ZORVO_GAME_SOURCES
  game/services/ADMgr.cpp
  game/services/AdVideoOverlay.cpp
  game/services/AdsRewardMgr.cpp
  game/services/AnalyticsMgr.cpp
  game/services/CloudAuthMgr.cpp
  game/services/DesktopServicesConfig.cpp
  game/services/EngineAnalyticsMgr.cpp
  game/services/IAPManager.cpp
  game/services/PurchaseSheet.cpp
  game/services/PushMessagingMgr.cpp
)
