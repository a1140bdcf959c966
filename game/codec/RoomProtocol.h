#pragma once
// The room frame protocol on a room's WebSocket; shared by the client and the server
// (zorvo_net_codec). Every frame is one binary WebSocket message.
//
// Client to server: one MessagePack array whose first element is the code.
//   join acknowledgement [10]        91 0a
//   consented leave      [12]        91 0c
//   game message         [13, msg]   92 0d <msg as one MessagePack value>
//
// Server to client: the first byte is the code, the rest depends on it.
//   10 JOIN_ROOM         n, n bytes of serializer id (UTF-8), then optional handshake bytes
//   11 JOIN_ERROR        n, n bytes of message (UTF-8)
//   12 LEAVE_ROOM        (the client answers with its consented leave)
//   13 ROOM_DATA         one MessagePack value up to the end
//   14 ROOM_STATE        serializer-encoded full state from offset 1
//   15 ROOM_STATE_PATCH  serializer-encoded patch from offset 1
//   16 ROOM_DATA_SCHEMA  schema type id, schema-encoded object from offset 2
// Lengths of the serializer id and of the join error are one byte: at most 255 bytes.
//
// Encoders never fail (a too long text is cut at a character boundary); parsers check every length
// against the frame and give nothing, with a reason, for a bad frame.

#include "game/codec/MsgValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvo::ZorvoSocket
{
// The room protocol codes. Looked up by name: keep as written.
struct Protocol
{
    static constexpr uint8_t USER_ID = 1;
    static constexpr uint8_t JOIN_REQUEST = 9;
    static constexpr uint8_t JOIN_ROOM = 10;
    static constexpr uint8_t JOIN_ERROR = 11;
    static constexpr uint8_t LEAVE_ROOM = 12;
    static constexpr uint8_t ROOM_DATA = 13;
    static constexpr uint8_t ROOM_STATE = 14;
    static constexpr uint8_t ROOM_STATE_PATCH = 15;
    static constexpr uint8_t ROOM_DATA_SCHEMA = 16;
    static constexpr uint8_t ROOM_LIST = 20;
    static constexpr uint8_t BAD_REQUEST = 50;
};
} // namespace zorvo::ZorvoSocket

namespace zorvo::net
{
// --- client to server ---
Bytes EncodeJoinAck();                                  // 91 0a
Bytes EncodeLeaveRequest();                             // 91 0c
Bytes EncodeRoomData(const MsgValue& message);          // 92 0d <message>
Bytes EncodeClientFrame(const MsgValue::Array& values); // any array, as the client writes it

// A client frame as the server reads it: the code, and for ROOM_DATA the message.
struct ClientFrame
{
    uint8_t code = 0;
    MsgValue message; // ROOM_DATA only
};
// Nothing (with *error) unless the frame is [10], [12] or [13, value] exactly.
std::optional<ClientFrame> DecodeClientFrame(const uint8_t* data, size_t size, const MsgLimits& limits = {},
                                             std::string* error = nullptr);

// --- server to client ---
Bytes EncodeJoinRoom(std::string_view serializerId, const Bytes& handshake = {});
Bytes EncodeJoinError(std::string_view message);
Bytes EncodeServerLeave();
Bytes EncodeServerRoomData(const MsgValue& message);
Bytes EncodeRoomState(const Bytes& state);
Bytes EncodeRoomStatePatch(const Bytes& patch);
Bytes EncodeRoomDataSchema(uint8_t typeId, const Bytes& object);

// JOIN_ROOM as the client reads it. handshakeOffset == frame size when there is no handshake.
struct JoinRoomFrame
{
    std::string serializerId;
    size_t handshakeOffset = 0;
};
std::optional<JoinRoomFrame> ParseJoinRoom(const uint8_t* data, size_t size, std::string* error = nullptr);
// JOIN_ERROR's message, its control bytes escaped (PrintableText).
std::optional<std::string> ParseJoinError(const uint8_t* data, size_t size, std::string* error = nullptr);
// A server's text made safe for a log line or a screen: control bytes (below 0x20, and 0x7f) become
// \xNN, so no peer can forge log lines or move a terminal's cursor.
std::string PrintableText(std::string_view text);

// text cut to at most maxBytes without splitting a UTF-8 character.
std::string_view CutUtf8(std::string_view text, size_t maxBytes);
} // namespace zorvo::net
