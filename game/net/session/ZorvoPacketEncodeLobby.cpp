// The encoders of the lobby session and profile messages that carry a payload (ZorvoPacketEncode).

#include "game/net/session/ZorvoPacketEncode.h"

namespace zorvo::ZorvoSocket
{
net::MsgValue ZorvoPacketEncode::RQ_CHANGE_NICKNAME(const std::optional<std::string>& nickname)
{
    return net::MakeMessage(ZorvoPacket::RQ_LOBBY_CHANGE_NICKNAME,
                            net::MsgValue::Map{{"nickname", net::MsgValue::String(nickname)}});
}

net::MsgValue ZorvoPacketEncode::RQ_CHANGE_ACCOUNT(const std::optional<std::string>& pushalarm)
{
    return net::MakeMessage(ZorvoPacket::RQ_LOBBY_CHANGE_ACCOUNT,
                            net::MsgValue::Map{{"pushalarm", net::MsgValue::String(pushalarm)}});
}
} // namespace zorvo::ZorvoSocket
