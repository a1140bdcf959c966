list(APPEND ZORVO_GAME_SOURCES
  game/core/ui/ListRow.cpp
  game/core/ui/PopupFrame.cpp
  game/core/ui/ScreenKit.cpp
  game/core/ui/UiPictures.cpp
  game/core/ui/UiTheme.cpp
)
