/*
 * Builds and takes apart the map around a game message, with the command number under cmd and the
 * payload under data. The builders list cmd first and the encoder keeps that order, while the
 * readers look both up by key.
 */
#include "game/codec/GameMessage.h"

#include "game/codec/MsgConvert.h"

namespace zorvo::net
{
MsgValue MakeMessage(ZorvoSocket::ZorvoPacket cmd)
{
    return MsgValue(MsgValue::Map{{"cmd", EnumValue(static_cast<int32_t>(cmd))}});
}

MsgValue MakeMessage(ZorvoSocket::ZorvoPacket cmd, MsgValue data)
{
    // The cast picks the int32_t overload; without it this function would call itself.
    return MakeMessage(static_cast<int32_t>(cmd), std::move(data));
}

MsgValue MakeMessage(int32_t cmd, MsgValue data)
{
    return MsgValue(MsgValue::Map{{"cmd", EnumValue(cmd)}, {"data", std::move(data)}});
}

std::optional<uint16_t> ReadCommand(const MsgValue& message, std::string* error)
{
    auto fail = [error](const char* why) -> std::optional<uint16_t>
    {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (!message.IsMap())
        return fail("message is not a map");
    const MsgValue* cmd = message.Find("cmd");
    if (cmd == nullptr)
        return fail("no cmd");
    // Checked before converting, because ToUInt16 would also take a float and round it.
    if (!cmd->IsNil() && !cmd->IsInteger() && !cmd->IsString())
        return fail("cmd is not a number");
    try
    {
        return ToUInt16(*cmd);
    }
    catch (const ConvertError& e)
    {
        // For a string the kind alone decides the text, so "70000" is also reported as not a
        // number.
        return fail(cmd->IsString() ? "cmd is not a number" : "cmd out of range");
    }
}

const MsgValue* MessageData(const MsgValue& message)
{
    return message.Find("data");
}
} // namespace zorvo::net
