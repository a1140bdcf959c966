/*
 * Turns a connection's raw frames into room events and guards what the room sends. SetConnection
 * routes each message to ParseMessage, which picks a handler by the first byte. HandleJoin must
 * succeed with a serializer before state frames can be applied, while data frames are decoded
 * without one. The joined and left flags mark the two ends of a room's life: the first blocks a
 * second join, the second blocks later sends.
 */
#include "game/net/client/Room.h"

#include "engine/core/Log.h"
#include "game/codec/RoomProtocol.h"

namespace zorvo::ZorvoSocket
{
RoomBase::~RoomBase() = default;

// c must not be null, as it is used at once. The callbacks hold a plain pointer to this room,
// which owns the connection.
void RoomBase::SetConnection(std::unique_ptr<Connection> c)
{
    connection = std::move(c);
    connection->OnClose.Add([this](int code) { OnLeave.Raise(code); });
    connection->OnError.Add([this](const std::string& text) { OnError.Raise(text); });
    connection->OnMessage.Add([this](const net::Bytes& bytes) { ParseMessage(bytes); });
}

Task<Done> RoomBase::Connect()
{
    if (!connection)
        return Task<Done>::FromError({"the room has no connection"});
    return connection->Connect();
}

Task<Done> RoomBase::Send(const net::MsgValue& data)
{
    if (!connection)
        return Task<Done>::FromError({"the room has no connection"});
    if (left)
    {
        // The leave has gone out (or the socket is closing): the server would never read this.
        log::Warn("room {}: a message after the leave is dropped", Name);
        return Task<Done>::FromError({"the room was left"});
    }
    return connection->SendFrame(net::EncodeRoomData(data));
}

Task<Done> RoomBase::Leave(bool consented)
{
    // Set before anything is sent, so a Send made from an OnLeave handler already fails.
    left = true;
    // No close event can be expected here, so OnLeave is raised directly to let listeners finish.
    if (!Id || !connection)
    {
        OnLeave.Raise(static_cast<int>(WebSocketCloseCode::Normal));
        return Task<Done>::FromValue(Done{});
    }
    // Goes to the connection directly, because Send would refuse the frame now that left is set.
    if (consented)
        return connection->SendFrame(net::EncodeLeaveRequest());
    connection->Close(static_cast<int>(WebSocketCloseCode::Normal));
    return Task<Done>::FromValue(Done{});
}

void RoomBase::ParseMessage(const net::Bytes& bytes)
{
    if (bytes.empty())
        return;
    switch (bytes[0])
    {
    case Protocol::JOIN_ROOM:
        return HandleJoin(bytes);
    case Protocol::JOIN_ERROR:
    {
        std::string why;
        if (const auto message = net::ParseJoinError(bytes.data(), bytes.size(), &why))
            OnError.Raise(*message);
        else
            Drop("join error", why);
        return;
    }
    case Protocol::ROOM_DATA_SCHEMA:
        return HandleSchemaMessage(bytes);
    case Protocol::LEAVE_ROOM:
        Leave(true);
        return;
    case Protocol::ROOM_STATE:
        return HandleState(bytes, true);
    case Protocol::ROOM_STATE_PATCH:
        return HandleState(bytes, false);
    case Protocol::ROOM_DATA:
        return HandleData(bytes);
    default:
        return;
    }
}

void RoomBase::HandleJoin(const net::Bytes& bytes)
{
    if (joined)
    {
        Drop("join", "the room was joined before");
        return;
    }
    std::string why;
    const auto frame = net::ParseJoinRoom(bytes.data(), bytes.size(), &why);
    if (!frame)
    {
        Drop("join", why);
        OnError.Raise("bad join frame: " + why);
        return;
    }
    SerializerId = frame->serializerId;
    // Another serializer id is accepted as long as the frame carries no handshake; state frames
    // are then dropped for lack of a serializer.
    serializer = SerializerId == "schema" ? MakeSchemaSerializer() : nullptr;
    // An offset equal to the frame size means that no handshake bytes follow.
    if (frame->handshakeOffset < bytes.size())
    {
        if (!serializer)
        {
            Drop("join", "handshake for a room without serializer");
            OnError.Raise("handshake for a room without serializer");
            return;
        }
        try
        {
            serializer->Handshake(bytes.data(), bytes.size(), frame->handshakeOffset);
        }
        catch (const net::SchemaError& e)
        {
            Drop("join", e.what());
            OnError.Raise(e.what());
            return;
        }
    }
    // Set only after the handshake has passed, so a failed join leaves the room open to another
    // JOIN_ROOM.
    joined = true;
    // The acknowledgement goes out first, so it precedes anything the join's continuation sends.
    if (connection)
        connection->SendFrame(net::EncodeJoinAck());
    OnJoin.Raise();
}

// Byte 0 is the frame code, byte 1 the type id and the object starts at byte 2: a frame with 7 in
// byte 1 is decoded as the class registered under 7.
void RoomBase::HandleSchemaMessage(const net::Bytes& bytes)
{
    if (bytes.size() < 2)
        return Drop("schema message", "no type id");
    try
    {
        const Schema::SchemaClass& cls = Schema::Context::Instance().Get(bytes[1]);
        const std::shared_ptr<Schema::Schema> object = cls.make();
        net::SchemaReader in(bytes.data(), bytes.size(), 2);
        object->Decode(in);
        OnMessage.Raise(object->ToMsgValue());
    }
    catch (const net::SchemaError& e)
    {
        Drop("schema message", e.what());
    }
}

void RoomBase::HandleState(const net::Bytes& bytes, bool full)
{
    if (!serializer)
        return Drop(full ? "state" : "patch", "the room has no serializer");
    try
    {
        // Offset 1 skips the frame code. If decoding throws, OnStateChange is not raised.
        if (full)
            serializer->SetState(bytes.data(), bytes.size(), 1);
        else
            serializer->Patch(bytes.data(), bytes.size(), 1);
    }
    catch (const net::SchemaError& e)
    {
        return Drop(full ? "state" : "patch", e.what());
    }
    OnStateChange.Raise(serializer->GetState(), full);
}

void RoomBase::HandleData(const net::Bytes& bytes)
{
    // The subtraction cannot wrap around, because ParseMessage has already turned away empty
    // frames.
    const net::MsgDecodeResult decoded = net::DecodeMsgPack(bytes.data() + 1, bytes.size() - 1);
    if (!decoded.ok)
        return Drop("data", decoded.error);
    OnMessage.Raise(decoded.value);
}

void RoomBase::Drop(const char* frame, const std::string& why) const
{
    log::Warn("room {}: dropped a {} frame: {}", Name, frame, why);
}
} // namespace zorvo::ZorvoSocket
