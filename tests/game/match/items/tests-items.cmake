zorvo_add_test(match_items_tests LABEL integration SOURCES
  tests/game/match/items/AimingAidsTest.cpp
  tests/game/match/items/ItemBoxTest.cpp
  tests/game/match/items/ItemPanelTest.cpp
  tests/game/match/ScriptedServer.cpp
  tests/game/match/StateTrace.cpp
)
