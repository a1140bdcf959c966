zorvo_add_fuzzer(fuzz_server_request SOURCES fuzz/server/ServerRequestFuzzer.cpp LIBS zorvo_server)
target_compile_definitions(fuzz_server_request PRIVATE ZORVO_FUZZ_ASSETS="${CMAKE_SOURCE_DIR}/assets")
