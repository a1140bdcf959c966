# The client's readers of outside bytes: room frames, MessagePack messages, schema state. The code
# under test is compiled into each harness (so it carries the fuzzer's coverage); the engine is linked
# as it is.
set(ZORVO_FUZZ_CLIENT_SOURCES
  game/net/client/Room.cpp
  game/net/client/Schema.cpp
  game/net/client/Connection.cpp
  game/net/session/ZorvoPacketDecode.cpp
  game/core/LogMgr.cpp
)
zorvo_add_fuzzer(fuzz_client_frames SOURCES fuzz/client/RoomFrameFuzzer.cpp ${ZORVO_FUZZ_CLIENT_SOURCES}
                 LIBS zorvo_engine zorvo_net_codec)
zorvo_add_fuzzer(fuzz_client_messages SOURCES fuzz/client/MessageFuzzer.cpp ${ZORVO_FUZZ_CLIENT_SOURCES}
                 LIBS zorvo_engine zorvo_net_codec)
zorvo_add_fuzzer(fuzz_client_schema SOURCES fuzz/client/SchemaFuzzer.cpp ${ZORVO_FUZZ_CLIENT_SOURCES}
                 LIBS zorvo_engine zorvo_net_codec)
target_compile_options(zorvo_net_codec PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
