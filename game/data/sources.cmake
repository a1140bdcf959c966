list(APPEND ZORVO_GAME_SOURCES
  game/data/DataIssues.cpp
  game/data/JsonFields.cpp
  game/data/ZorvoSocketTables.cpp
  game/data/ZorvoSocketAccount.cpp
  game/data/ZorvoSocketMessages.cpp
  game/data/WyCSVLoader.cpp
  game/data/ZorvoTables.cpp
  game/data/WyTextFormat.cpp
  game/data/DataEvents.cpp
  game/data/ZorvoTableManager.cpp
  game/data/ZorvoProfile.cpp
  game/data/ZorvoNetTables.cpp
  game/data/ZorvoNetData.cpp
  game/data/CurrencyCaps.cpp
  game/data/ServerFixtures.cpp
)
