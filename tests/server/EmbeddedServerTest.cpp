#include "server/EmbeddedServer.h"

#include "tests/support/TestFolder.h"

#include <boost/asio/ip/tcp.hpp>
#include <gtest/gtest.h>

namespace zorvo::server
{
namespace
{
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

class EmbeddedServerTest : public ::testing::Test
{
protected:
    std::filesystem::path folder = test::FreshTestFolder("zorvo-embedded");
    void TearDown() override { std::filesystem::remove_all(folder); }

    ServerConfig Config(uint16_t port, const char* store)
    {
        ServerConfig config;
        config.port = port;
        config.assets = ZORVO_TEST_ASSETS;
        config.dataFile = folder / store;
        return config;
    }
    // A port that was free a moment ago.
    static uint16_t FreePort()
    {
        asio::io_context ioc;
        tcp::acceptor probe(ioc, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
        return probe.local_endpoint().port();
    }
};

TEST_F(EmbeddedServerTest, TheFirstGameHostsLaterOnesJoinIt)
{
    const uint16_t port = FreePort();
    const auto first = EmbeddedServer::StartOrJoin(Config(port, "first.sqlite"));
    EXPECT_TRUE(first->IsHosting());
    EXPECT_EQ(first->Url(), "ws://127.0.0.1:" + std::to_string(port) + "/");

    const auto second = EmbeddedServer::StartOrJoin(Config(port, "second.sqlite"));
    EXPECT_FALSE(second->IsHosting());
    EXPECT_EQ(second->Url(), first->Url());
    EXPECT_FALSE(std::filesystem::exists(folder / "second.sqlite"));
}

TEST_F(EmbeddedServerTest, APortHeldBySomethingElseIsNotTakenForAServer)
{
    asio::io_context ioc;
    tcp::acceptor squatter(ioc, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const uint16_t port = squatter.local_endpoint().port();
    EXPECT_THROW(EmbeddedServer::StartOrJoin(Config(port, "store.sqlite")), std::runtime_error);

    ServerConfig lan = Config(FreePort(), "lan.sqlite");
    lan.listenAddress = "0.0.0.0";
    EXPECT_THROW(EmbeddedServer::StartOrJoin(lan), std::runtime_error);
}
} // namespace
} // namespace zorvo::server
