zorvo_add_bench(server_bench SOURCES
  bench/server/ServerLoadBench.cpp
)
target_link_libraries(server_bench PRIVATE zorvo_server)
target_compile_definitions(server_bench PRIVATE ZORVO_BENCH_ASSETS="${CMAKE_SOURCE_DIR}/assets")

zorvo_add_bench(match_load_bench SOURCES
  bench/server/MatchLoadBench.cpp
  tests/support/ScriptedPlayer.cpp
)
target_link_libraries(match_load_bench PRIVATE zorvo_server)
target_compile_definitions(match_load_bench PRIVATE ZORVO_BENCH_ASSETS="${CMAKE_SOURCE_DIR}/assets")
