#pragma once
// The wire codec in one include, for the client and the server alike (CMake target zorvo_net_codec;
// it needs nothing of the engine or the game, only msgpack-cxx).
//
//   MsgValue.h      one dynamic MessagePack value (maps in insertion order, string keys), its encoder
//                   with the game's integer forms (Int: shortest signed, UInt: shortest unsigned) and
//                   the limited decoder (depth, sizes, counts; never throws).
//   MsgConvert.h    value -> typed field conversions (ToUInt32, ToInt32, ToFloat, ToBool, ToString,
//                   ...) and MsgFieldReader for records; errors are ConvertError.
//   ZorvoPacket.h   the command enumeration with the result codes; names and popup texts.
//   GameMessage.h   the {cmd, data} envelope: MakeMessage, ReadCommand, MessageData.
//   RoomProtocol.h  the room protocol codes and frames both ways (client [10]/[12]/[13,msg];
//                   server JOIN_ROOM, JOIN_ERROR, LEAVE_ROOM, ROOM_DATA, state, patch, schema data).
//   SchemaCodec.h   markers and primitives of the room state encoding, and the handshake description
//                   (EncodeReflection).
//
// A server answer in three lines:
//   const auto frame = net::DecodeClientFrame(bytes.data(), bytes.size(), limits, &why);
//   const auto cmd = net::ReadCommand(frame->message);
//   socket.Send(net::EncodeServerRoomData(net::MakeMessage(*cmd + 1, MsgValue(MsgValue::Map{...}))));

#include "game/codec/GameMessage.h"
#include "game/codec/MsgConvert.h"
#include "game/codec/MsgValue.h"
#include "game/codec/RoomProtocol.h"
#include "game/codec/SchemaCodec.h"
#include "game/codec/ZorvoPacket.h"
