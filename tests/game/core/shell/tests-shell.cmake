zorvo_add_test(test_game_core_shell LABEL unit SOURCES
  tests/game/core/shell/BusyAndBlockerTest.cpp
  tests/game/core/shell/PopupStackTest.cpp
  tests/game/core/shell/ScreenQueuesTest.cpp
  tests/game/core/shell/ShellPopupsTest.cpp
)
