// The desktop transport against a loopback server: HTTP answers and errors, WebSocket open, echo and
// close codes, and TLS that trusts only certificates it can verify. Everything arrives through the
// runtime's main-thread queue.

#include "engine/core/Runtime.h"
#include "engine/net/DesktopTransport.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace zorvo;
using namespace zorvo::net;

namespace
{
// The transport's callbacks run only inside Tick, so a test that merely slept would never see an
// answer. Each wait therefore goes through RunUntil.
class TransportTest : public ::testing::Test
{
protected:
    // Runs frames until done() holds (at most 10 s of real time).
    bool RunUntil(const std::function<bool()>& done)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the first Tick, so one that already holds runs no frame.
        while (!done())
        {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            runtime.Tick(0.01);
            // Gives the server and the network time to work instead of spinning through frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Makes an asynchronous request look like a blocking call by running frames until the callback
    // has filled the answer. On a timeout the test is marked failed and an empty response comes
    // back, so the caller can go on to its own checks.
    HttpResponse Fetch(DesktopTransport& transport, HttpRequest request)
    {
        std::optional<HttpResponse> answer;
        transport.Request(std::move(request), [&](HttpResponse r) { answer = std::move(r); });
        EXPECT_TRUE(RunUntil([&] { return answer.has_value(); }));
        return answer.value_or(HttpResponse{});
    }

    struct SocketLog
    {
        bool opened = false;
        std::vector<std::vector<uint8_t>> messages;
        std::vector<std::string> errors;
        // Empty until onClose arrives, which tells a socket that is still open from one closed
        // with any code.
        std::optional<int> closed;
    };

    // The handlers keep a reference to the log, so it must outlive the socket; the tests declare
    // the log first for that reason. They are handed over together with Connect, so that even an
    // immediate failure is recorded.
    std::unique_ptr<WebSocket> Open(DesktopTransport& transport, const std::string& url, SocketLog& log)
    {
        auto socket = transport.MakeWebSocket(url, {{"X-Test", "1"}});
        WebSocket::Events events;
        events.onOpen = [&log] { log.opened = true; };
        events.onMessage = [&log](std::vector<uint8_t> m) { log.messages.push_back(std::move(m)); };
        events.onError = [&log](std::string e) { log.errors.push_back(std::move(e)); };
        events.onClose = [&log](int code) { log.closed = code; };
        socket->Connect(std::move(events));
        return socket;
    }

    // As a fixture member it outlives the transports, which are local to the test bodies and post
    // to its queue.
    Runtime runtime;
};

std::vector<uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}
} // namespace

TEST_F(TransportTest, HttpAnswersStatusesAndNetworkErrors)
{
    test::LoopbackServer server;
    DesktopTransport transport(runtime.GetMainQueue());
    const std::string base = "http://127.0.0.1:" + std::to_string(server.Port());

    HttpResponse r = Fetch(transport, {"GET", base + "/api?token=x", {{"Authorization", "Bearer T"}}, ""});
    EXPECT_FALSE(r.IsError());
    EXPECT_EQ(r.status, 200);
    // The server echoes the method, the target and the body, then a bar and the Authorization
    // header. An empty body leaves the space before the bar, and a missing header leaves nothing
    // after it.
    EXPECT_EQ(r.body, "GET /api?token=x |Bearer T");

    r = Fetch(transport, {"POST", base + "/auth", {{"Content-Type", "application/json"}}, "{\"a\":1}"});
    EXPECT_EQ(r.body, "POST /auth {\"a\":1}|");
    r = Fetch(transport, {"DELETE", base + "/friends/requests", {}, ""});
    EXPECT_EQ(r.body, "DELETE /friends/requests |");

    r = Fetch(transport, {"GET", base + "/status/503", {}, ""});
    EXPECT_TRUE(r.IsError());
    // The server did answer, so a 503 is an error but not a network error.
    EXPECT_FALSE(r.networkError);
    EXPECT_EQ(r.error, "HTTP 503");

    // Starts a server to obtain a port number and destroys it on return, so that the next request
    // finds nobody listening.
    const uint16_t closedPort = []
    {
        test::LoopbackServer gone;
        return gone.Port();
    }();
    r = Fetch(transport, {"GET", "http://127.0.0.1:" + std::to_string(closedPort) + "/", {}, ""});
    EXPECT_TRUE(r.networkError);
    EXPECT_FALSE(r.error.empty());
    // A scheme other than HTTP is refused and reported the same way as a failed connection.
    r = Fetch(transport, {"GET", "file:///etc/passwd", {}, ""});
    EXPECT_TRUE(r.networkError);
}

TEST_F(TransportTest, WebSocketOpensEchoesAndReportsCloseCodes)
{
    test::LoopbackServer server;
    DesktopTransport transport(runtime.GetMainQueue());
    SocketLog log;
    auto socket =
        Open(transport, "ws://127.0.0.1:" + std::to_string(server.Port()) + "/P1/R1?sessionId=a%20b", log);
    ASSERT_TRUE(RunUntil([&] { return log.opened; }));
    // The escaped space reaches the server still as %20, neither decoded nor escaped a second
    // time.
    EXPECT_EQ(server.SocketTargets(), std::vector<std::string>{"/P1/R1?sessionId=a%20b"});

    std::vector<bool> sent;
    socket->Send({0x91, 0x0a}, [&](bool ok) { sent.push_back(ok); });
    socket->Send({0x92, 0x0d, 0x80}, [&](bool ok) { sent.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] { return log.messages.size() == 2; }));
    EXPECT_EQ(log.messages[0], (std::vector<uint8_t>{0x91, 0x0a}));
    EXPECT_EQ(log.messages[1], (std::vector<uint8_t>{0x92, 0x0d, 0x80}));
    // Both send callbacks have run by the time the echoes are in.
    EXPECT_EQ(sent, (std::vector<bool>{true, true}));

    // This payload makes the server close the socket with the given code. Codes from 4000 to 4999
    // are reserved for applications, so 4001 can only have come from the server's own choice. The
    // send callback may be null.
    socket->Send(Bytes("close:4001"), nullptr);
    ASSERT_TRUE(RunUntil([&] { return log.closed.has_value(); }));
    EXPECT_EQ(*log.closed, 4001);
    // Starts as true, so the wait below ends only when the callback really reports a failed send.
    bool lateSent = true;
    socket->Send({0x01}, [&](bool ok) { lateSent = ok; });
    ASSERT_TRUE(RunUntil([&] { return !lateSent; }));

    // Our own close, and an address that is no socket URL.
    SocketLog mine;
    auto second = Open(transport, "ws://127.0.0.1:" + std::to_string(server.Port()) + "/x", mine);
    ASSERT_TRUE(RunUntil([&] { return mine.opened; }));
    second->Close(1000);
    ASSERT_TRUE(RunUntil([&] { return mine.closed.has_value(); }));
    EXPECT_EQ(*mine.closed, 1000);
    SocketLog bad;
    auto third = Open(transport, "http://127.0.0.1/x", bad);
    ASSERT_TRUE(RunUntil([&] { return bad.closed.has_value(); }));
    // 1006 stands for a connection that ended without a close frame. A bad address is thus
    // reported through onError and onClose, like a lost connection, and not by an exception from
    // Connect.
    EXPECT_EQ(*bad.closed, 1006);
    EXPECT_FALSE(bad.errors.empty());
}

TEST_F(TransportTest, TlsTrustsOnlyWhatItCanVerify)
{
    test::LoopbackServer server(true);
    const std::string host = "127.0.0.1:" + std::to_string(server.Port());

    // With default options nothing vouches for the test server's certificate, so the handshake
    // must fail.
    DesktopTransport strict(runtime.GetMainQueue());
    SocketLog refused;
    auto socket = Open(strict, "wss://" + host + "/P/R", refused);
    ASSERT_TRUE(RunUntil([&] { return refused.closed.has_value(); }));
    EXPECT_FALSE(refused.opened);
    // 1015 stands for a failed TLS handshake and is never sent over the wire, so the transport
    // itself supplies it.
    EXPECT_EQ(*refused.closed, 1015);
    EXPECT_TRUE(Fetch(strict, {"GET", "https://" + host + "/api", {}, ""}).networkError);

    TransportOptions trusting;
    // Naming the server's own certificate as the authority is the only difference from the strict
    // transport.
    trusting.caFile = server.CertificateFile();
    DesktopTransport verified(runtime.GetMainQueue(), trusting);
    SocketLog ok;
    auto good = Open(verified, "wss://" + host + "/P/R", ok);
    ASSERT_TRUE(RunUntil([&] { return ok.opened; }));
    // The echo shows that data flows after the handshake, beyond the socket merely opening.
    good->Send({0x07}, nullptr);
    ASSERT_TRUE(RunUntil([&] { return ok.messages.size() == 1; }));
    const HttpResponse r = Fetch(verified, {"GET", "https://" + host + "/api", {}, ""});
    EXPECT_FALSE(r.IsError()) << r.error;
    EXPECT_EQ(r.body, "GET /api |");
}

TEST_F(TransportTest, TlsRefusesACertificateForAnotherName)
{
    test::LoopbackServer server(true, "DNS:elsewhere.example");
    TransportOptions trusting;
    trusting.caFile = server.CertificateFile();
    DesktopTransport transport(runtime.GetMainQueue(), trusting);
    const std::string host = "127.0.0.1:" + std::to_string(server.Port());
    SocketLog log;
    auto socket = Open(transport, "wss://" + host + "/P/R", log);
    ASSERT_TRUE(RunUntil([&] { return log.closed.has_value(); }));
    EXPECT_FALSE(log.opened);
    EXPECT_EQ(*log.closed, 1015);
    EXPECT_TRUE(Fetch(transport, {"GET", "https://" + host + "/api", {}, ""}).networkError);
}
