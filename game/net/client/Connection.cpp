/*
 * Carries frames between a room and its WebSocket. IsOpen and IsClosed decide what SendFrame does
 * with a frame: queue it, send it or refuse it. Connect installs the socket handlers, which move
 * those flags and pass socket events on as the connection's own. The handlers share m_alive, so an
 * event that comes after destruction is ignored.
 */
#include "game/net/client/Connection.h"

#include "engine/core/Log.h"

namespace zorvo::ZorvoSocket
{
Connection::Connection(std::unique_ptr<net::WebSocket> socket) : m_socket(std::move(socket)) {}

Connection::~Connection()
{
    *m_alive = false;
}

Task<Done> Connection::Connect()
{
    // Also refuses a connection that was closed before it was ever opened, since Close sets the
    // same flag.
    if (m_connectStarted)
        return Task<Done>::FromError({"the connection was opened before"});
    m_connectStarted = true;
    auto opened = std::make_shared<TaskSource<Done>>();
    net::WebSocket::Events events;
    events.onOpen = [this, alive = m_alive, opened]
    {
        if (!*alive)
            return;
        IsOpen = true;
        std::deque<net::Bytes> queued;
        // The queue is flushed before OnOpen is raised, so frames sent by its handlers follow the
        // older ones. No callback is passed because the tasks of queued frames completed when they
        // were queued.
        queued.swap(_enqueuedCalls);
        for (net::Bytes& frame : queued)
            m_socket->Send(std::move(frame), nullptr);
        opened->Resolve(Done{});
        OnOpen.Raise();
    };
    events.onMessage = [this, alive = m_alive](std::vector<uint8_t> bytes)
    {
        if (*alive)
            OnMessage.Raise(bytes);
    };
    // An error alone leaves the flags and the opening task untouched; onClose settles those.
    events.onError = [this, alive = m_alive](std::string text)
    {
        if (*alive)
            OnError.Raise(text);
    };
    events.onClose = [this, alive = m_alive, opened](int code)
    {
        if (!*alive)
            return;
        IsOpen = false;
        IsClosed = true;
        if (!_enqueuedCalls.empty())
            log::Warn("room socket closed with {} unsent frames; they are dropped", _enqueuedCalls.size());
        _enqueuedCalls.clear();
        opened->Fail({"the socket closed before it opened", code});
        OnClose.Raise(code);
    };
    m_socket->Connect(std::move(events));
    return opened->GetTask();
}

Task<Done> Connection::Send(const net::MsgValue::Array& values)
{
    return SendFrame(net::EncodeMsgPack(net::MsgValue(values)));
}

Task<Done> Connection::SendFrame(net::Bytes frame)
{
    // Tested before IsOpen, which is false after a close too; otherwise the frame would join a
    // queue that is never flushed.
    if (IsClosed)
    {
        log::Warn("room socket is closed: a frame of {} bytes is dropped", frame.size());
        return Task<Done>::FromError({"the socket is closed"});
    }
    if (!IsOpen)
    {
        _enqueuedCalls.push_back(std::move(frame));
        return Task<Done>::FromValue(Done{});
    }
    // The callback holds only the task source, not the connection, so it can report the result
    // even after the connection is gone.
    auto sent = std::make_shared<TaskSource<Done>>();
    m_socket->Send(std::move(frame),
                   [sent](bool ok)
                   {
                       if (ok)
                           sent->Resolve(Done{});
                       else
                       {
                           log::Warn("room socket: a frame could not be sent");
                           sent->Fail({"the frame could not be sent"});
                       }
                   });
    return sent->GetTask();
}

void Connection::Close(int code)
{
    // A repeated call raises no second OnClose.
    if (IsClosed)
        return;
    if (!m_connectStarted)
    {
        // Never opened: nothing on the wire to close, so the close is ours to report.
        m_connectStarted = true;
        IsClosed = true;
        _enqueuedCalls.clear();
        OnClose.Raise(code);
        return;
    }
    // The flags, the queue and OnClose are left to the socket's onClose handler.
    m_socket->Close(code);
}
} // namespace zorvo::ZorvoSocket
