#pragma once
// The game message: what travels inside a room-data frame, both ways; shared by the client and the
// server (zorvo_net_codec).
//
// A message is a map whose first key is `cmd` (the command's number, written as a signed 32-bit
// integer in its shortest signed form: RQ_LOBBY_ENTER is the one byte 64, RQ_LOBBY_EQUIP_BOWL is
// d1 01 2c) and whose second key, when there is one, is `data`: usually a map of named values in the
// order the command's description gives, sometimes an empty map, a bare string or nil.
//
//   MsgValue m = MakeMessage(ZorvoPacket::RQ_LOBBY_ENTER);                      // {cmd: 100}
//   MsgValue m = MakeMessage(ZorvoPacket::RQ_LOBBY_EQUIP_BOWL,
//                            MsgValue::Map{{"bowl", IntValue(10101)}, {"equip", IntValue(1)}});
//
// Reading: ReadCommand converts `cmd` to an unsigned 16-bit number (any integer, or a string of
// decimal digits; nil is 0; a missing key, a negative or too large number, a float or any other string
// is an error); MessageData gives the value under `data`, or null when the key is absent.

#include "game/codec/MsgValue.h"
#include "game/codec/ZorvoPacket.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorvo::net
{
// Value kinds of a payload, written as the wire wants them.
inline MsgValue IntValue(int32_t v)
{
    return MsgValue::Int(v);
} // shortest signed form
inline MsgValue UIntValue(uint32_t v)
{
    return MsgValue::UInt(v);
} // shortest unsigned form
inline MsgValue UShortValue(uint16_t v)
{
    return MsgValue::UInt(v);
}
inline MsgValue EnumValue(int32_t member)
{
    return MsgValue::Int(member);
}

// {cmd}
MsgValue MakeMessage(ZorvoSocket::ZorvoPacket cmd);
// {cmd, data}
MsgValue MakeMessage(ZorvoSocket::ZorvoPacket cmd, MsgValue data);
// {cmd, data} for a raw command number (the server answers with whatever it was asked).
MsgValue MakeMessage(int32_t cmd, MsgValue data);

// The command number of a received message; nothing (with *error set) when it cannot be read.
std::optional<uint16_t> ReadCommand(const MsgValue& message, std::string* error = nullptr);
// The value under `data`, or null when the message is no map or has no such key.
const MsgValue* MessageData(const MsgValue& message);
} // namespace zorvo::net
