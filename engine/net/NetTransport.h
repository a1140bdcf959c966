#pragma once
// The network transport the game talks through: WebSockets and HTTP requests. The desktop
// implementation (DesktopTransport.h) runs both on one network thread and posts every event and
// completion to a MainThreadQueue, so game code sees them on the main thread, in order per connection.
// Tests put a loopback fake in its place (tests/support/FakeTransport.h).
//
// Every byte that comes back is untrusted; the transport limits sizes (a WebSocket message, an HTTP
// body) and never logs a URL with its query, a header value or a body.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zorvo::net
{
using Headers = std::vector<std::pair<std::string, std::string>>; // in sending order

// One WebSocket connection. Made closed; Connect opens it. Events arrive on the main thread:
// onOpen once when open; onMessage per binary message; onError with a text (no URL); onClose exactly
// once at the end (after a failed connect too), with the close code (1006 when the link was lost
// without a close frame). Destroying the object closes the socket and drops later events.
class WebSocket
{
public:
    struct Events
    {
        std::function<void()> onOpen;
        std::function<void(std::vector<uint8_t>)> onMessage;
        std::function<void(std::string)> onError;
        std::function<void(int code)> onClose;
    };

    virtual ~WebSocket() = default;
    virtual void Connect(Events events) = 0;
    // Sends one binary message; sent(true) on the main thread once it went out, sent(false) when the
    // socket was not open or the write failed. Messages go out in the order sent.
    virtual void Send(std::vector<uint8_t> message, std::function<void(bool sent)> sent) = 0;
    // Starts the closing handshake (or drops a connection still being made); onClose follows.
    virtual void Close(int code = 1000) = 0;
};

struct HttpRequest
{
    std::string method = "GET"; // GET, POST, PUT, DELETE
    std::string url;            // absolute http or https
    Headers headers;
    std::string body;
};

struct HttpResponse
{
    bool networkError = false; // no answer at all (connect, TLS, time-out, too large)
    long status = 0;           // HTTP status; 0 on a network error
    std::string body;
    std::string error; // text for the caller: the network error, or "HTTP <status>" from 400 on
    bool IsError() const { return networkError || status >= 400; }
};

class NetTransport
{
public:
    virtual ~NetTransport() = default;
    virtual std::unique_ptr<WebSocket> MakeWebSocket(std::string url, Headers headers) = 0;
    // done runs on the main thread exactly once.
    virtual void Request(HttpRequest request, std::function<void(HttpResponse)> done) = 0;

    // The transport game code uses when it is given none. Set by the host (or a test); when none was
    // set, a desktop transport on the current runtime's queue is made (and made again for a later
    // runtime). Main thread only.
    static NetTransport& Default();
    // The same, shared: hold it to keep a transport that a later runtime replaces alive.
    static std::shared_ptr<NetTransport> DefaultShared();
    static void SetDefault(std::shared_ptr<NetTransport> transport);
};
} // namespace zorvo::net
