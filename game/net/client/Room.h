#pragma once
// One joined room of the game server: its identity from the seat reservation, its connection, the
// state serializer the server named, and the events the game subscribes to. Made by the room client
// (Client.h); the connection watchdog opens its socket and lists it until it is left.
//
// Frames from the server (first byte = code, game/codec/RoomProtocol.h) are handled one by
// one as they arrive: JOIN_ROOM picks the serializer, runs its handshake, sends the acknowledgement and
// raises OnJoin (so the acknowledgement precedes whatever the join's continuation sends); JOIN_ERROR raises
// OnError; LEAVE_ROOM is answered with a consented leave; ROOM_DATA and ROOM_DATA_SCHEMA raise OnMessage with
// the decoded value (a schema object arrives as a map of its fields); ROOM_STATE and ROOM_STATE_PATCH go to
// the serializer. Anything else is ignored. A bad frame ends its own handling only: it is logged (never its
// bytes) and dropped, and a failed JOIN_ROOM raises OnError, so a pending join fails instead of waiting. A
// second JOIN_ROOM is ignored.
//
// Main thread only; handlers may subscribe and unsubscribe while an event is raised.

#include "engine/net/Task.h"
#include "game/codec/MsgValue.h"
#include "game/net/client/Connection.h"
#include "game/net/client/RoomEvent.h"
#include "game/net/client/Schema.h"

#include <memory>
#include <optional>
#include <string>

namespace zorvo::ZorvoSocket
{
// WebSocket close codes as rooms report them. Looked up by name: keep as written.
enum class WebSocketCloseCode : int
{
    NotSet = 0,
    Normal = 1000,
    Away = 1001,
    ProtocolError = 1002,
    UnsupportedData = 1003,
    Undefined = 1004,
    NoStatus = 1005,
    Abnormal = 1006,
    InvalidData = 1007,
    PolicyViolation = 1008,
    TooBig = 1009,
    MandatoryExtension = 1010,
    ServerError = 1011,
    TlsHandshakeFailure = 1015,
};

// The room state serializer.
class ISerializer
{
public:
    virtual ~ISerializer() = default;
    virtual void SetState(const uint8_t* data, size_t size, size_t offset) = 0;
    virtual Schema::Schema& GetState() = 0;
    virtual void Patch(const uint8_t* data, size_t size, size_t offset) = 0;
    virtual void Teardown() = 0;
    virtual void Handshake(const uint8_t* data, size_t size, size_t offset) = 0;
};

// Serializer "schema": state is a T decoded in place; the handshake matches the server's classes
// against the game's state classes.
template <class T> class SchemaSerializer : public ISerializer
{
public:
    void SetState(const uint8_t* data, size_t size, size_t offset) override { Decode(data, size, offset); }
    Schema::Schema& GetState() override { return *state; }
    void Patch(const uint8_t* data, size_t size, size_t offset) override { Decode(data, size, offset); }
    void Teardown() override {}
    void Handshake(const uint8_t* data, size_t size, size_t offset) override
    {
        Schema::Handshake(data, size, offset, GameStateClasses());
    }

    std::shared_ptr<T> state = std::make_shared<T>();

private:
    void Decode(const uint8_t* data, size_t size, size_t offset)
    {
        net::SchemaReader in(data, size, offset);
        state->Decode(in);
    }
};

// What the connection watchdog knows of a room.
class IRoom
{
public:
    virtual ~IRoom() = default;
    virtual uint64_t AddLeaveHandler(std::function<void(int)> handler) = 0;
    virtual void RemoveLeaveHandler(uint64_t id) = 0;
    virtual Task<Done> Connect() = 0;
    virtual Task<Done> Leave(bool consented = true) = 0;
};

// Everything of a room but its state type.
class RoomBase : public IRoom
{
public:
    explicit RoomBase(std::string name) : Name(std::move(name)) {}
    ~RoomBase() override;

    std::optional<std::string> Id; // from the seat reservation
    std::string Name;
    std::string SessionId;
    std::unique_ptr<Connection> connection;
    std::string SerializerId;
    std::unique_ptr<ISerializer> serializer;
    bool joined = false; // JOIN_ROOM was handled
    bool left = false;   // Leave was called: later sends are dropped (logged) and fail

    RoomEvent<> OnJoin;
    RoomEvent<const std::string&> OnError;
    RoomEvent<int> OnLeave;
    RoomEvent<const net::MsgValue&> OnMessage;
    RoomEvent<Schema::Schema&, bool> OnStateChange;

    // Takes the connection and subscribes to its events.
    void SetConnection(std::unique_ptr<Connection> c);

    Task<Done> Connect() override;
    // Sends the game message in a ROOM_DATA frame; after Leave the message is dropped with a log line
    // and the task fails.
    Task<Done> Send(const net::MsgValue& data);
    // With an Id: consented sends [LEAVE_ROOM] (the server then closes), otherwise closes the socket;
    // OnLeave follows from the close. Without an Id: OnLeave(1000) at once, nothing sent.
    Task<Done> Leave(bool consented = true) override;
    uint64_t AddLeaveHandler(std::function<void(int)> handler) override
    {
        return OnLeave.Add(std::move(handler));
    }
    void RemoveLeaveHandler(uint64_t id) override { OnLeave.Remove(id); }

    // One frame from the server.
    void ParseMessage(const net::Bytes& bytes);

protected:
    // The serializer for id "schema".
    virtual std::unique_ptr<ISerializer> MakeSchemaSerializer() = 0;

private:
    void HandleJoin(const net::Bytes& bytes);
    void HandleSchemaMessage(const net::Bytes& bytes);
    void HandleState(const net::Bytes& bytes, bool full);
    void HandleData(const net::Bytes& bytes);
    void Drop(const char* frame, const std::string& why) const;
};

template <class T> class Room : public RoomBase
{
public:
    using RoomBase::RoomBase;
    // The serializer's state; null before a "schema" JOIN_ROOM.
    T* State() const
    {
        auto* s = dynamic_cast<SchemaSerializer<T>*>(serializer.get());
        return s ? s->state.get() : nullptr;
    }

protected:
    std::unique_ptr<ISerializer> MakeSchemaSerializer() override
    {
        return std::make_unique<SchemaSerializer<T>>();
    }
};
} // namespace zorvo::ZorvoSocket
