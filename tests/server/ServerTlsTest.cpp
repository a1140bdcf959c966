// The server off the loopback with TLS: HTTPS and wss on one port, the certificate verified by the
// client the way the game's client verifies it.

#include "tests/support/SelfSignedCertificate.h"
#include "tests/support/TestServer.h"

#include <utility> // before Asio: its awaitable header uses std::exchange

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace zorvo::test
{
namespace
{
namespace fs = std::filesystem;
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using nlohmann::json;

// A self-signed certificate for 127.0.0.1 and its key, as PEM files.
void WriteSelfSigned(const fs::path& cert, const fs::path& key)
{
    const PemCertificate pem = MakeSelfSignedCertificate("IP:127.0.0.1");
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete on disk before SetUp starts the server that reads them.
    std::ofstream(cert) << pem.certificate;
    std::ofstream(key) << pem.key;
}

class ServerTlsTest : public ::testing::Test
{
protected:
    fs::path certs = FreshTestFolder("zorvo-tls");
    fs::path cert = certs / "server.pem";
    fs::path key = certs / "server.key";
    // Held by pointer because the server can only be built in SetUp, once the PEM files exist, and
    // must be gone in TearDown before the folder is removed.
    std::unique_ptr<TestServer> server;
    asio::io_context ioc;
    ssl::context client{ssl::context::tls_client};

    void SetUp() override
    {
        fs::create_directories(certs);
        WriteSelfSigned(cert, key);
        server = std::make_unique<TestServer>(
            [&](server::ServerConfig& config)
            {
                config.listenAddress = "0.0.0.0"; // off the loopback: allowed because of TLS
                config.tlsCertificate = cert;
                config.tlsPrivateKey = key;
            });
        // A self-signed certificate is its own issuer, so the client has to load the server's
        // certificate itself as the root it trusts.
        client.load_verify_file(cert.string());
        client.set_verify_mode(ssl::verify_peer);
        // Chain verification alone doesn't compare names; this callback adds the check that the
        // certificate belongs to 127.0.0.1.
        client.set_verify_callback(ssl::host_name_verification("127.0.0.1"));
    }
    void TearDown() override
    {
        server.reset();
        fs::remove_all(certs);
    }

    // Connects TCP on the lowest layer, then does the TLS handshake on the stream passed in. That
    // must be the TLS layer itself, so a WebSocket caller passes next_layer() and does its own
    // upgrade afterwards.
    template <class Stream> void Connect(Stream& stream)
    {
        beast::get_lowest_layer(stream).connect(
            tcp::endpoint(asio::ip::make_address("127.0.0.1"), server->Port()));
        stream.handshake(ssl::stream_base::client);
    }

    // Opens a new TLS connection for each request and drops it on return, so the requests share no
    // connection state.
    http::response<http::string_body> Request(http::verb method, const std::string& target,
                                              const std::string& body = {})
    {
        beast::ssl_stream<tcp::socket> stream(ioc, client);
        Connect(stream);
        http::request<http::string_body> request(method, target, 11);
        request.set(http::field::host, "127.0.0.1:" + std::to_string(server->Port()));
        request.body() = body;
        // Sets Content-Length from the body, so it must come after the body is assigned.
        request.prepare_payload();
        http::write(stream, request);
        beast::flat_buffer buffer;
        http::response<http::string_body> response;
        http::read(stream, buffer, response);
        return response;
    }
};

TEST_F(ServerTlsTest, HttpsAndWssOnOnePortWithAVerifiedCertificate)
{
    EXPECT_EQ(server->Url().rfind("wss://", 0), 0u);
    EXPECT_EQ(json::parse(Request(http::verb::get, "/version").body())["VERSION"], "1.0.0");

    const json login =
        json::parse(Request(http::verb::post, "/auth?firebase=" + std::string(64, 'd')).body());
    const json seat = json::parse(
        Request(http::verb::post, "/matchmake/joinOrCreate/lobby",
                json{{"create", true}, {"token", login["token"]}, {"session", login["session"]}}.dump())
            .body());
    EXPECT_EQ(seat["room"]["url"], "wss://127.0.0.1:" + std::to_string(server->Port()) + "/");

    // Three layers are set up from the bottom: TCP and TLS in Connect, then the WebSocket upgrade
    // with the seat's process, room and session in its path.
    beast::websocket::stream<beast::ssl_stream<tcp::socket>> ws(ioc, client);
    Connect(ws.next_layer());
    ws.handshake("127.0.0.1", "/" + seat["room"]["processId"].get<std::string>() + "/" +
                                  seat["room"]["roomId"].get<std::string>() +
                                  "?sessionId=" + seat["sessionId"].get<std::string>());
    beast::flat_buffer frame;
    ws.read(frame);
    // Stops the test on a short frame, before the first byte is read below.
    ASSERT_GT(frame.size(), 8u);
    EXPECT_EQ(static_cast<const uint8_t*>(frame.cdata().data())[0], 0x0A); // JOIN_ROOM
    ws.close(beast::websocket::close_code::normal);
}

TEST_F(ServerTlsTest, AClientThatDoesNotTrustTheCertificateIsRefused)
{
    ssl::context stranger{ssl::context::tls_client};
    // The system's own roots don't include a certificate made moments ago, so the chain can't be
    // verified and the client's handshake throws.
    stranger.set_default_verify_paths();
    stranger.set_verify_mode(ssl::verify_peer);
    beast::ssl_stream<tcp::socket> stream(ioc, stranger);
    // Kept outside the EXPECT_THROW, so a failed TCP connection can't pass for the expected TLS
    // refusal.
    beast::get_lowest_layer(stream).connect(
        tcp::endpoint(asio::ip::make_address("127.0.0.1"), server->Port()));
    EXPECT_THROW(stream.handshake(ssl::stream_base::client), boost::system::system_error);
}
} // namespace
} // namespace zorvo::test
