/*
 * Builds and reads the frames of the room protocol in both directions. Client frames are
 * MessagePack arrays that pass through MsgValue, while server frames put a raw code byte in front
 * of their body, so the two directions share codes but not a layout. Encoders return a fresh
 * buffer and keep no state between calls. Parsers check code and length before copying anything
 * out, and answer a bad frame with an empty optional and, if the caller passed a string, a reason.
 */
#include "game/codec/RoomProtocol.h"

namespace zorvo::net
{
using ZorvoSocket::Protocol;

namespace
{
Bytes CodeThenBytes(uint8_t code, const Bytes& rest)
{
    Bytes out;
    out.reserve(rest.size() + 1);
    out.push_back(code);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

Bytes CodeThenShortText(uint8_t code, std::string_view text)
{
    // The cut comes first because the length must fit the single byte pushed below; an empty text
    // gives just the code and a zero.
    const std::string_view cut = CutUtf8(text, 255);
    Bytes out;
    out.reserve(cut.size() + 2);
    out.push_back(code);
    out.push_back(static_cast<uint8_t>(cut.size()));
    out.insert(out.end(), cut.begin(), cut.end());
    return out;
}

// T cannot be deduced from the arguments, so each caller names its frame type. A null error only
// drops the reason.
template <class T> std::optional<T> Fail(std::string* error, const char* why)
{
    if (error)
        *error = why;
    return std::nullopt;
}
} // namespace

std::string_view CutUtf8(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    size_t end = maxBytes;
    // text[end] is the first byte left out; while it is a continuation byte (10xxxxxx) the cut
    // would split a character, so it moves back. With 254 ASCII bytes, a two-byte character and a
    // limit of 255, end goes from 255 to 254 and the whole character is dropped.
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

Bytes EncodeClientFrame(const MsgValue::Array& values)
{
    return EncodeMsgPack(MsgValue(values));
}
Bytes EncodeJoinAck()
{
    return EncodeClientFrame({MsgValue::Int(Protocol::JOIN_ROOM)});
}
Bytes EncodeLeaveRequest()
{
    return EncodeClientFrame({MsgValue::Int(Protocol::LEAVE_ROOM)});
}
Bytes EncodeRoomData(const MsgValue& message)
{
    return EncodeClientFrame({MsgValue::Int(Protocol::ROOM_DATA), message});
}

std::optional<ClientFrame> DecodeClientFrame(const uint8_t* data, size_t size, const MsgLimits& limits,
                                             std::string* error)
{
    MsgDecodeResult decoded = DecodeMsgPack(data, size, limits);
    if (!decoded.ok)
    {
        if (error)
            *error = decoded.error;
        return std::nullopt;
    }
    if (!decoded.value.IsArray() || decoded.value.AsArray().empty())
        return Fail<ClientFrame>(error, "frame is not a non-empty array");
    const MsgValue::Array& items = decoded.value.AsArray();
    // Decoded non-negative integers come back as UInt, so the 10 that EncodeJoinAck wrote as Int
    // passes; a negative code stops here, before AsUInt, which needs this kind.
    if (items[0].GetKind() != MsgValue::Kind::UInt)
        return Fail<ClientFrame>(error, "frame code is not a small number");
    const uint64_t code = items[0].AsUInt();
    ClientFrame frame;
    frame.code = static_cast<uint8_t>(code);
    // Tests the full 64-bit code rather than frame.code: 266 narrows to 10 and would otherwise
    // pass as a join acknowledgement.
    if ((code == Protocol::JOIN_ROOM || code == Protocol::LEAVE_ROOM) && items.size() == 1)
        return frame;
    if (code == Protocol::ROOM_DATA && items.size() == 2)
    {
        frame.message = items[1];
        return frame;
    }
    return Fail<ClientFrame>(error, "unknown frame");
}

Bytes EncodeJoinRoom(std::string_view serializerId, const Bytes& handshake)
{
    Bytes out = CodeThenShortText(Protocol::JOIN_ROOM, serializerId);
    // The handshake carries no length of its own; it runs from the end of the id to the end of the
    // frame, which is where handshakeOffset points.
    out.insert(out.end(), handshake.begin(), handshake.end());
    return out;
}

Bytes EncodeJoinError(std::string_view message)
{
    return CodeThenShortText(Protocol::JOIN_ERROR, message);
}
Bytes EncodeServerLeave()
{
    return Bytes{Protocol::LEAVE_ROOM};
}
Bytes EncodeServerRoomData(const MsgValue& message)
{
    // The braces make a vector holding one byte, the code; EncodeMsgPack then appends after it.
    Bytes out{Protocol::ROOM_DATA};
    EncodeMsgPack(message, out);
    return out;
}
Bytes EncodeRoomState(const Bytes& state)
{
    return CodeThenBytes(Protocol::ROOM_STATE, state);
}
Bytes EncodeRoomStatePatch(const Bytes& patch)
{
    return CodeThenBytes(Protocol::ROOM_STATE_PATCH, patch);
}
Bytes EncodeRoomDataSchema(uint8_t typeId, const Bytes& object)
{
    Bytes out;
    out.reserve(object.size() + 2);
    out.push_back(Protocol::ROOM_DATA_SCHEMA);
    out.push_back(typeId);
    out.insert(out.end(), object.begin(), object.end());
    return out;
}

std::optional<JoinRoomFrame> ParseJoinRoom(const uint8_t* data, size_t size, std::string* error)
{
    if (size < 2 || data[0] != Protocol::JOIN_ROOM)
        return Fail<JoinRoomFrame>(error, "short join frame");
    const size_t n = data[1];
    // n is at most 255, so the sum cannot wrap. A frame of 5 bytes with n = 4 is refused (6 > 5);
    // n = 0 in a frame of 2 is a valid empty id.
    if (2 + n > size)
        return Fail<JoinRoomFrame>(error, "serializer id runs past the frame");
    JoinRoomFrame frame;
    frame.serializerId.assign(reinterpret_cast<const char*>(data + 2), n);
    frame.handshakeOffset = 2 + n;
    return frame;
}

std::optional<std::string> ParseJoinError(const uint8_t* data, size_t size, std::string* error)
{
    if (size < 2 || data[0] != Protocol::JOIN_ERROR)
        return Fail<std::string>(error, "short join error frame");
    const size_t n = data[1];
    if (2 + n > size)
        return Fail<std::string>(error, "message runs past the frame");
    return PrintableText(std::string_view(reinterpret_cast<const char*>(data + 2), n));
}

std::string PrintableText(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        // Where char is signed, UTF-8 bytes from 0x80 up would compare as negative and be escaped;
        // as unsigned they pass through unchanged, while a newline becomes \x0a.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b != 0x7f)
        {
            out += c;
            continue;
        }
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 0xf];
    }
    return out;
}
} // namespace zorvo::net
