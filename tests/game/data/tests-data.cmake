zorvo_add_test(test_game_data LABEL unit SOURCES
  tests/game/data/CsvTablesTest.cpp
  tests/game/data/TextFormatTest.cpp
  tests/game/data/RecordsTest.cpp
  tests/game/data/NetDataTest.cpp
  tests/game/data/TextComponentsTest.cpp
)
target_compile_definitions(test_game_data PRIVATE
  ZORVO_DATA_FIXTURES="${CMAKE_SOURCE_DIR}/tests/game/data/fixtures")
