# The rules shared by the game and the server (target zorvo_rules): ten-pin scoring, no engine.
list(APPEND ZORVO_RULES_SOURCES
  game/rules/ZorvoScoreCalculate.cpp
)
