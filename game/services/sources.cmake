list(APPEND ZORVO_GAME_SOURCES
  game/services/AnalyticsMgr.cpp
  game/services/CloudAuthMgr.cpp
  game/services/EngineAnalyticsMgr.cpp
  game/services/PushMessagingMgr.cpp
)
