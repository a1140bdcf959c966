// The server off the loopback with TLS: HTTPS and wss on one port, the certificate verified by the
// client the way the game's client verifies it.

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
#include <openssl/pem.h>
#include <openssl/x509v3.h>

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
    EVP_PKEY* pkey = EVP_EC_gen("P-256");
    X509* x509 = X509_new();
    X509_set_version(x509, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
    X509_gmtime_adj(X509_getm_notBefore(x509), -60);
    X509_gmtime_adj(X509_getm_notAfter(x509), 3600);
    X509_set_pubkey(x509, pkey);
    X509_NAME* name = X509_get_subject_name(x509);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(x509, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, x509, x509, nullptr, nullptr, 0);
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(x509, san, -1);
    X509_EXTENSION_free(san);
    X509_sign(x509, pkey, EVP_sha256());
    BIO* out = BIO_new_file(cert.c_str(), "w");
    PEM_write_bio_X509(out, x509);
    BIO_free(out);
    out = BIO_new_file(key.c_str(), "w");
    PEM_write_bio_PrivateKey(out, pkey, nullptr, nullptr, 0, nullptr, nullptr);
    BIO_free(out);
    X509_free(x509);
    EVP_PKEY_free(pkey);
}

class ServerTlsTest : public ::testing::Test
{
protected:
    fs::path certs = FreshTestFolder("zorvo-tls");
    fs::path cert = certs / "server.pem";
    fs::path key = certs / "server.key";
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
        client.load_verify_file(cert.string());
        client.set_verify_mode(ssl::verify_peer);
        client.set_verify_callback(ssl::host_name_verification("127.0.0.1"));
    }
    void TearDown() override
    {
        server.reset();
        fs::remove_all(certs);
    }

    template <class Stream> void Connect(Stream& stream)
    {
        beast::get_lowest_layer(stream).connect(
            tcp::endpoint(asio::ip::make_address("127.0.0.1"), server->Port()));
        stream.handshake(ssl::stream_base::client);
    }

    http::response<http::string_body> Request(http::verb method, const std::string& target,
                                              const std::string& body = {})
    {
        beast::ssl_stream<tcp::socket> stream(ioc, client);
        Connect(stream);
        http::request<http::string_body> request(method, target, 11);
        request.set(http::field::host, "127.0.0.1:" + std::to_string(server->Port()));
        request.body() = body;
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

    beast::websocket::stream<beast::ssl_stream<tcp::socket>> ws(ioc, client);
    Connect(ws.next_layer());
    ws.handshake("127.0.0.1", "/" + seat["room"]["processId"].get<std::string>() + "/" +
                                  seat["room"]["roomId"].get<std::string>() +
                                  "?sessionId=" + seat["sessionId"].get<std::string>());
    beast::flat_buffer frame;
    ws.read(frame);
    ASSERT_GT(frame.size(), 8u);
    EXPECT_EQ(static_cast<const uint8_t*>(frame.cdata().data())[0], 0x0A); // JOIN_ROOM
    ws.close(beast::websocket::close_code::normal);
}

TEST_F(ServerTlsTest, AClientThatDoesNotTrustTheCertificateIsRefused)
{
    ssl::context stranger{ssl::context::tls_client};
    stranger.set_default_verify_paths();
    stranger.set_verify_mode(ssl::verify_peer);
    beast::ssl_stream<tcp::socket> stream(ioc, stranger);
    beast::get_lowest_layer(stream).connect(
        tcp::endpoint(asio::ip::make_address("127.0.0.1"), server->Port()));
    EXPECT_THROW(stream.handshake(ssl::stream_base::client), boost::system::system_error);
}
} // namespace
} // namespace zorvo::test
