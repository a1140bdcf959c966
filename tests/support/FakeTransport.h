#pragma once
// A loopback network transport for tests: sockets and HTTP requests go nowhere; the test plays the
// server. Every event the game would get from the network (open, message, close, an HTTP answer) is
// posted to the current runtime's main-thread queue, as the real transport does, so it arrives in the
// next frame (Step()).
//
//   FakeTransport net;                       // also NetTransport::SetDefault while alive (optional)
//   net.autoAnswer = [](const HttpRequest& r) -> std::optional<HttpResponse> { ... };
//   FakeSocket* s = net.LastSocket();        // the socket the game made
//   s->ServerOpen(); s->ServerSend({0x0a, 0x00}); Step();
//   s->sent                                  // frames the game sent after the open

#include "engine/net/NetTransport.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zorvo::test
{
class FakeTransport;

class FakeSocket : public net::WebSocket
{
public:
    FakeSocket(FakeTransport& owner, std::string url, net::Headers headers);
    ~FakeSocket() override;

    void Connect(Events events) override;
    void Send(std::vector<uint8_t> message, std::function<void(bool)> sent) override;
    void Close(int code) override;

    // The server's side (events reach the game at the next queue delivery).
    void ServerOpen();
    void ServerSend(std::vector<uint8_t> frame);
    void ServerError(std::string text);
    void ServerClose(int code);

    std::string url;
    net::Headers headers;
    bool connectCalled = false;
    bool open = false;
    bool closed = false;
    std::optional<int> clientCloseCode;     // the game asked to close with this code
    std::vector<std::vector<uint8_t>> sent; // frames the game sent while open
    bool closeOnClientClose = true;         // answer the game's close with a close event at once

private:
    friend class FakeTransport;
    void Post(std::function<void()> event);
    FakeTransport* m_owner;
    Events m_events;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class FakeTransport : public net::NetTransport
{
public:
    FakeTransport();
    ~FakeTransport() override;

    std::unique_ptr<net::WebSocket> MakeWebSocket(std::string url, net::Headers headers) override;
    void Request(net::HttpRequest request, std::function<void(net::HttpResponse)> done) override;

    struct Pending
    {
        net::HttpRequest request;
        std::function<void(net::HttpResponse)> done;
        bool answered = false;
    };
    // Every request the game made, in order.
    std::deque<Pending> requests;
    // When set, answers each request as it is made (unless it gives nothing).
    std::function<std::optional<net::HttpResponse>(const net::HttpRequest&)> autoAnswer;

    void Answer(size_t index, long status, std::string body);
    void FailRequest(size_t index, std::string error);

    FakeSocket* LastSocket() const { return sockets.empty() ? nullptr : sockets.back(); }
    std::vector<FakeSocket*> sockets; // live sockets in making order (entries go null when destroyed)

    static net::HttpResponse Ok(std::string body, long status = 200);
};
} // namespace zorvo::test
