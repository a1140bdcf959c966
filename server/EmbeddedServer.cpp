/*
 * Gives a game a server to talk to: it tries to run a GameServer in its own process and, when that
 * fails, looks for one of the same installation at the same address. StartOrJoin first fills in
 * the keys the config lacks, then starts the server; only a failed start leads to the /own
 * challenge, whose answer decides between joining and throwing. The address, port and own key are
 * copied before the config is moved into the server, because that later check needs them.
 */
#include "server/EmbeddedServer.h"

#include "server/GameServer.h"
#include "server/Secrets.h"
#include "server/ServerLog.h"
#include "server/Store.h"

#include <utility> // before Asio: its awaitable header uses std::exchange

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

namespace zorvo::server
{
namespace
{
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// One try, blocking the calling thread until connect, write and read have ended or timed out. A
// refused connection, a timeout, a status other than 200 and a body without the matching proof all
// give false.
bool AnswersChallenge(const std::string& address, uint16_t port, const std::string& ownKey)
{
    const std::string challenge = RandomHex(32);
    asio::io_context ioc;
    beast::tcp_stream stream(ioc);
    http::request<http::empty_body> request(http::verb::get, "/own?challenge=" + challenge, 11);
    request.set(http::field::host, address + ":" + std::to_string(port));
    request.keep_alive(false);
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    parser.body_limit(4096);
    bool answered = false;
    beast::error_code ignored;
    const tcp::endpoint endpoint(asio::ip::make_address(address, ignored), port);
    // Set once for the whole chain: connect, write and read share these 300 ms, so a port that
    // accepts but stays silent ends the try too.
    stream.expires_after(std::chrono::milliseconds(300));
    stream.async_connect(endpoint,
                         [&](beast::error_code ec)
                         {
                             if (ec)
                                 return;
                             http::async_write(stream, request,
                                               [&](beast::error_code ec2, std::size_t)
                                               {
                                                   if (ec2)
                                                       return;
                                                   http::async_read(stream, buffer, parser,
                                                                    [&](beast::error_code ec3, std::size_t)
                                                                    { answered = !ec3; });
                                               });
                         });
    // Returns when no handler is left, so the locals the lambdas capture by reference outlive
    // their use.
    ioc.run();
    if (!answered || parser.get().result() != http::status::ok)
        return false;
    const nlohmann::json body = nlohmann::json::parse(parser.get().body(), nullptr, false);
    return body.is_object() && body.contains("proof") && body["proof"].is_string() &&
           SameSecret(body["proof"].get<std::string>(), OwnServerProof(ownKey, challenge));
}
} // namespace

bool IsOwnServerAt(const std::string& address, uint16_t port, const std::string& ownKey)
{
    if (ownKey.empty())
        return false;
    // At most 5 x (300 ms for the try + 100 ms pause) = 2 s. A refused connection fails at once,
    // which leaves little more than the pauses, about half a second.
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        if (AnswersChallenge(address, port, ownKey))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::unique_ptr<EmbeddedServer> EmbeddedServer::StartOrJoin(ServerConfig config)
{
    if (!IsLoopbackAddress(config.listenAddress))
        throw std::runtime_error("the game's own server listens on the loopback only");
    std::unique_ptr<EmbeddedServer> embedded(new EmbeddedServer);
    embedded->m_keys = StandInKeys{config.receiptKey, config.linkKey};
    // Only when both keys are missing: a config that gives one of them keeps its pair as it is,
    // the other staying empty.
    if (config.receiptKey.empty() && config.linkKey.empty())
    {
        const std::optional<std::filesystem::path> folder =
            config.dataFile.empty() ? Store::DefaultFolder() : std::optional(config.dataFile.parent_path());
        try
        {
            if (folder)
                embedded->m_keys = InstallationStandInKeys(*folder);
        }
        catch (const std::exception& e)
        {
            log::Warn("embedded: no store keys ({}); purchases and account links are refused", e.what());
        }
        // The server checks with the config's keys while the game reads Keys(), so both must hold
        // the same pair.
        config.receiptKey = embedded->m_keys.receipt;
        config.linkKey = embedded->m_keys.link;
    }
    // The key this installation's own server proves itself with, kept beside its data.
    if (config.ownProofKey.empty())
    {
        const std::optional<std::filesystem::path> folder =
            config.dataFile.empty() ? Store::DefaultFolder() : std::optional(config.dataFile.parent_path());
        try
        {
            if (folder)
            {
                std::error_code ec;
                std::filesystem::create_directories(*folder, ec);
                config.ownProofKey = KeptKey(*folder / "own-server.key");
            }
        }
        catch (const std::exception& e)
        {
            log::Warn("embedded: no own-server key ({}); another game's server cannot be joined", e.what());
        }
    }
    const std::string ownKey = config.ownProofKey;
    const std::string address = config.listenAddress;
    const uint16_t port = config.port;
    auto server = std::make_unique<GameServer>(std::move(config));
    try
    {
        server->Start();
        embedded->m_url = server->Url();
        embedded->m_server = std::move(server);
        log::Info("embedded: this game hosts the server at {}", embedded->m_url);
        return embedded;
    }
    catch (const std::exception& e)
    {
        // Start() can fail for other reasons than a held port. Joining depends on the proof alone;
        // without it the start's own message is passed on.
        if (!IsOwnServerAt(address, port, ownKey))
            throw std::runtime_error(std::string("cannot start the game's own server: ") + e.what());
    }
    embedded->m_url = "ws://" + address + ":" + std::to_string(port) + "/";
    log::Info("embedded: joining the server another game runs at {}", embedded->m_url);
    return embedded;
}

// Defined here, where GameServer is a complete type, as deleting it through the unique_ptr member
// requires.
EmbeddedServer::~EmbeddedServer() = default;
} // namespace zorvo::server
