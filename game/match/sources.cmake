list(APPEND ZORVO_GAME_SOURCES
  game/match/ThrowScoreCtrl.cpp
  game/match/ZorvoFrameManager.cpp
)
list(APPEND ZORVO_GAME_SOURCES
  game/match/ZorvoInput.cpp
)
list(APPEND ZORVO_GAME_SOURCES
  game/match/ZorvoShootArrow.cpp
)
list(APPEND ZORVO_GAME_SOURCES
  game/match/AlleyLook.cpp
  game/match/MatchLobby.cpp
  game/match/ZorvoGameMaster.cpp
  game/match/ZorvoLaneMaster.cpp
  game/match/ZorvoLaneMasterSingle.cpp
  game/match/ZorvoLaneMasterSteps.cpp
  game/match/ZorvoLaneMasterTimers.cpp
  game/match/ZorvoLaneMasterPvp.cpp
  game/match/ZorvoLaneMasterPvpRoll.cpp
  game/match/ZorvoLaneMasterTable.cpp
  game/match/ZorvoLaneMasterTrain.cpp
  game/match/ZorvoLaneMasterTutorial.cpp
  game/match/ZorvoReplayData.cpp
  game/match/ZorvoReplayManager.cpp
  game/match/ZorvoPlayerAI.cpp
  game/match/ZorvoRollRecord.cpp
  game/match/ZorvoPlayer.cpp
  game/match/ZorvoPlayerLocal.cpp
  game/match/ZorvoPlayerNet.cpp
  game/match/ZorvoLaneMasterNet.cpp
)
