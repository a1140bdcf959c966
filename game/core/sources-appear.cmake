list(APPEND ZORVO_GAME_SOURCES
  game/core/ui/appear/UIAppearCtrl.cpp
  game/core/ui/appear/UIAppearCtrl_Animation.cpp
  game/core/ui/appear/UIAppearCtrl_Lobby.cpp
)
