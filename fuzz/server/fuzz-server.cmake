# The server's readers of outside bytes and its rooms' logic. The server's own libraries are built
# with the fuzzer's coverage and the sanitizers in this tree, so the harnesses are guided by the
# server's code and ASan sees its accesses (the wire codec is instrumented in fuzz-client.cmake).
target_compile_options(zorvo_server PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
target_compile_options(zorvo_rules PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
zorvo_add_fuzzer(fuzz_server_request SOURCES fuzz/server/ServerRequestFuzzer.cpp LIBS zorvo_server)
target_compile_definitions(fuzz_server_request PRIVATE ZORVO_FUZZ_ASSETS="${CMAKE_SOURCE_DIR}/assets")
zorvo_add_fuzzer(fuzz_server_referee SOURCES fuzz/server/RefereeFuzzer.cpp LIBS zorvo_server)
zorvo_add_fuzzer(fuzz_server_sync SOURCES fuzz/server/SyncFuzzer.cpp LIBS zorvo_net_codec)
