# The title, login and loading screens and the tour map.
list(APPEND ZORVO_GAME_SOURCES
  game/lobby/title/ZorvoUILoading.cpp
)
list(APPEND ZORVO_GAME_SOURCES
  game/lobby/title/Popup_TourMap.cpp
  game/lobby/title/ZorvoUIMain.cpp
)
