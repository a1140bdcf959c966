zorvo_add_test(test_game_ui_appear LABEL unit SOURCES
  tests/game/core/ui/appear/AppearCtrlTest.cpp
)
