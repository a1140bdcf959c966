# The client's readers of outside bytes: room frames, MessagePack messages, schema state. The code
# under test is compiled once with the fuzzer's coverage (a library the three harnesses link); the
# engine is linked as it is.
set(ZORVO_FUZZ_CLIENT_SOURCES
  game/net/client/Room.cpp
  game/net/client/Schema.cpp
  game/net/client/Connection.cpp
  game/net/session/ZorvoPacketDecode.cpp
  game/core/LogMgr.cpp
)
# Compiled once for the three harnesses, instrumented as they are.
add_library(zorvo_fuzz_client STATIC ${ZORVO_FUZZ_CLIENT_SOURCES})
target_compile_options(zorvo_fuzz_client PRIVATE ${ZORVO_WARNINGS} -fsanitize=fuzzer-no-link,address,undefined)
target_link_libraries(zorvo_fuzz_client PUBLIC zorvo_engine zorvo_net_codec)
zorvo_add_fuzzer(fuzz_client_frames SOURCES fuzz/client/RoomFrameFuzzer.cpp LIBS zorvo_fuzz_client)
zorvo_add_fuzzer(fuzz_client_messages SOURCES fuzz/client/MessageFuzzer.cpp LIBS zorvo_fuzz_client)
zorvo_add_fuzzer(fuzz_client_schema SOURCES fuzz/client/SchemaFuzzer.cpp LIBS zorvo_fuzz_client)
target_compile_options(zorvo_net_codec PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
