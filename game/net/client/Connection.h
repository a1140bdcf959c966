#pragma once
// One room's WebSocket connection: sends client frames (MessagePack arrays) and keeps the frames sent
// before the socket opened, sending them in order the moment it opens.
//
// Made closed; Connect opens it (once: a connection is never reopened, a reconnect makes a new room).
// After the socket has closed, Send drops the frame with a log line and fails its task, instead of
// queueing it for ever and reporting it sent. Events come on the main thread.
//
// Owned by its room; the room subscribes to the events.

#include "engine/net/NetTransport.h"
#include "engine/net/Task.h"
#include "game/codec/MsgValue.h"
#include "game/net/client/RoomEvent.h"

#include <deque>
#include <memory>
#include <string>

namespace zorvo::ZorvoSocket
{
class Connection
{
public:
    // socket: made (closed) by the transport for the room's URL.
    explicit Connection(std::unique_ptr<net::WebSocket> socket);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the socket; completes when it is open, fails when it closes (or errs) first.
    Task<Done> Connect();
    // Encodes values as one MessagePack array and sends it: at once when open (the task completes
    // when the frame went out), queued before the open (the task completes at once), dropped after the
    // close (the task fails).
    Task<Done> Send(const net::MsgValue::Array& values);
    // Sends bytes that already are one client frame, under the same rules.
    Task<Done> SendFrame(net::Bytes frame);
    // Closes the socket (or abandons a connection not yet open); OnClose follows.
    void Close(int code = 1000);

    bool IsOpen = false;
    bool IsClosed = false;                 // the close event came
    std::deque<net::Bytes> _enqueuedCalls; // frames sent while not yet open, oldest first

    RoomEvent<> OnOpen;
    RoomEvent<const net::Bytes&> OnMessage;
    RoomEvent<const std::string&> OnError;
    RoomEvent<int> OnClose;

private:
    std::unique_ptr<net::WebSocket> m_socket;
    bool m_connectStarted = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
} // namespace zorvo::ZorvoSocket
