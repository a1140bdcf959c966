#pragma once
// How every answer of the server carries its result: `res` is the result code written as a signed
// 32-bit number in its shortest form (every code the server sends fits one byte), and an answer that
// says nothing more is {cmd, data: {res}}.

#include "game/codec/GameMessage.h"
#include "game/codec/ZorvoPacket.h"

#include <cstdint>

namespace zorvo::server
{
// The value of `res`, for a result code or for a store's change code.
inline net::MsgValue ResValue(ZorvoSocket::ZorvoPacket res)
{
    return net::IntValue(static_cast<int32_t>(res));
}
inline net::MsgValue ResValue(int32_t res)
{
    return net::IntValue(res);
}

// {cmd: answer, data: {res}}.
inline net::MsgValue ResultAnswer(ZorvoSocket::ZorvoPacket answer, ZorvoSocket::ZorvoPacket res)
{
    net::MsgValue data = net::MsgValue::EmptyMap();
    data.Set("res", ResValue(res));
    return net::MakeMessage(answer, std::move(data));
}
} // namespace zorvo::server
