#pragma once
// The desktop network transport: WebSockets (ws and wss) on Boost.Beast and HTTP (http and https) on
// libcurl, all on one network thread owned by this object; every event and completion is posted to
// the given MainThreadQueue. TLS always verifies the peer's certificate chain and host name against
// the system's trust store (plus caFile when set, for a self-signed LAN server).
//
// Destroying the transport stops its thread: sockets and requests still running end without further
// events. Make one per game (the host) and hand it to NetTransport::SetDefault.

#include "engine/net/NetTransport.h"

#include <memory>
#include <string>

namespace zorvo
{
class MainThreadQueue;
}

namespace zorvo::net
{
struct TransportOptions
{
    size_t maxMessageBytes = 1024 * 1024;   // one WebSocket message
    size_t maxBodyBytes = 16 * 1024 * 1024; // one HTTP answer
    long connectTimeoutMs = 10000;
    long requestTimeoutMs = 30000; // a whole HTTP exchange
    std::string caFile;            // extra trusted certificates (PEM); empty: system only
};

class DesktopTransport : public NetTransport
{
public:
    explicit DesktopTransport(std::shared_ptr<MainThreadQueue> queue, TransportOptions options = {});
    ~DesktopTransport() override;
    DesktopTransport(const DesktopTransport&) = delete;
    DesktopTransport& operator=(const DesktopTransport&) = delete;

    std::unique_ptr<WebSocket> MakeWebSocket(std::string url, Headers headers) override;
    void Request(HttpRequest request, std::function<void(HttpResponse)> done) override;

    struct Impl;

private:
    std::shared_ptr<Impl> m_impl;
};
} // namespace zorvo::net
