// The server's request parsing: raw bytes through the HTTP parser (with the server's limits) into
// the request handler, and the same bytes as a request target, a room socket target and a
// matchmaking body. Nothing may crash, hang or leak whatever arrives.

#include "server/AuthService.h"
#include "server/HttpApi.h"
#include "server/Matchmaker.h"
#include "server/Query.h"
#include "server/ServerConfig.h"
#include "server/ServerLog.h"
#include "server/Store.h"
#include "server/TableService.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace
{
using namespace zorvo::server;
namespace http = boost::beast::http;

struct Fixture
{
    Fixture() { log::SetLevel(log::Level::Off); }
    // The sign-in and matchmaking throttles off, so every input reaches the handlers.
    ServerConfig config = []
    {
        ServerConfig c;
        c.authPerAddressRate = c.authPerInstallationRate = c.matchPerAddressRate = c.matchPerAccountRate = 0;
        return c;
    }();
    Store store{":memory:"};
    AuthService auth{store, 3600, [] { return int64_t{1000}; }};
    TableService tables{ZORVO_FUZZ_ASSETS};
    Matchmaker matchmaker{"proc",
                          [](const std::string&, const std::string&) { return std::shared_ptr<Room>(); },
                          Matchmaker::Limits{}, [] { return 0.0; }};
    HttpApi api{config, auth, tables, matchmaker};
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static Fixture fixture;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    ParseTarget(text);
    ParseSocketTarget(text);
    JoinOptions options;
    std::string error;
    ParseJoinOptions(text, options, error);

    http::request_parser<http::string_body> parser;
    parser.body_limit(fixture.config.maxHttpBody);
    parser.header_limit(8 * 1024);
    parser.eager(true);
    boost::beast::error_code ec;
    parser.put(boost::asio::buffer(data, size), ec);
    if (!ec && parser.is_done())
    {
        const auto& request = parser.get();
        const HttpRequestView view{
            std::string_view(request.method_string().data(), request.method_string().size()),
            std::string_view(request.target().data(), request.target().size()),
            std::string_view(request[http::field::host].data(), request[http::field::host].size()),
            request.body(),
            false,
            "198.51.100.1"};
        fixture.api.Handle(view);
        fixture.api.HandleStatus(view);
    }
    return 0;
}
