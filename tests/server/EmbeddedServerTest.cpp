#include "server/EmbeddedServer.h"

#include "game/codec/ZorvoPacket.h"

#include "server/Secrets.h"
#include "server/economy/SignedToken.h"
#include "tests/server/economy/LobbySocket.h"
#include "tests/support/TestFolder.h"

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <gtest/gtest.h>
#include <thread>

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

    // Configs made here share folder, and with it the key files, so two of them count as one
    // installation even with different store names.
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
        // Port 0 lets the system pick a free one. The probe closes on return, which releases the
        // port for the server about to start.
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
    // A joining game opens no store of its own, so its data file is never made.
    EXPECT_FALSE(std::filesystem::exists(folder / "second.sqlite"));
}

TEST_F(EmbeddedServerTest, APortHeldBySomethingElseIsNotTakenForAServer)
{
    asio::io_context ioc;
    // Listens but never accepts or answers, so StartOrJoin can neither bind the port nor get a
    // reply from it.
    tcp::acceptor squatter(ioc, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const uint16_t port = squatter.local_endpoint().port();
    EXPECT_THROW(EmbeddedServer::StartOrJoin(Config(port, "store.sqlite")), std::runtime_error);

    ServerConfig lan = Config(FreePort(), "lan.sqlite");
    lan.listenAddress = "0.0.0.0";
    EXPECT_THROW(EmbeddedServer::StartOrJoin(lan), std::runtime_error);
}

// A port held by a process that answers like a game server (its version, any proof it likes), or by
// the server of another installation, is not joined: the game never sends its credential there.
TEST_F(EmbeddedServerTest, AServerThatCannotProveItIsThisInstallationsOwnIsNotJoined)
{
    asio::io_context ioc;
    tcp::acceptor impostor(ioc, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const uint16_t port = impostor.local_endpoint().port();
    std::atomic<bool> stop = false;
    std::atomic<int> asked = 0;
    std::thread answering(
        [&]
        {
            while (true)
            {
                tcp::socket socket(ioc);
                boost::system::error_code ec;
                impostor.accept(socket, ec);
                // The accept call blocks, so stop is looked at once a connection has arrived; the
                // wake socket further down exists to bring one.
                if (ec || stop)
                    return;
                ++asked;
                char request[2048];
                socket.read_some(asio::buffer(request), ec);
                // The answer has a version and 64 hex digits of proof, so the refusal has to come
                // from the proof's value and not from a missing field.
                const std::string body = R"({"VERSION":"1.0.0","proof":")" + std::string(64, '0') + R"("})";
                const std::string answer =
                    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
                asio::write(socket, asio::buffer(answer), ec);
            }
        });
    // An EXPECT, not an ASSERT: leaving the test early would destroy a joinable std::thread, which
    // ends the process through std::terminate.
    EXPECT_THROW(EmbeddedServer::StartOrJoin(Config(port, "store.sqlite")), std::runtime_error);
    EXPECT_GT(asked.load(), 0) << "the impostor was asked to prove itself";
    // Set before the connection below is made; the thread would otherwise answer it and block in
    // accept again, and join would wait for ever.
    stop = true;
    {
        tcp::socket wake(ioc);
        boost::system::error_code ignored;
        wake.connect(impostor.local_endpoint(), ignored);
    }
    answering.join();

    // A real game server, of another installation (its key kept in another folder).
    const uint16_t otherPort = FreePort();
    std::filesystem::create_directories(folder / "elsewhere");
    ServerConfig elsewhere = Config(otherPort, "store.sqlite");
    elsewhere.dataFile = folder / "elsewhere" / "store.sqlite";
    const auto other = EmbeddedServer::StartOrJoin(elsewhere);
    ASSERT_TRUE(other->IsHosting());
    // The port is held by a genuine server, but this config takes its key from folder and not from
    // folder/elsewhere, so the proof does not match.
    EXPECT_THROW(EmbeddedServer::StartOrJoin(Config(otherPort, "mine.sqlite")), std::runtime_error);
    // This installation's own joins it (the first test), and the key file is private.
    EXPECT_EQ(std::filesystem::status(folder / "elsewhere" / "own-server.key").permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// The game's own server checks purchases and account links with this installation's keys, which the
// store and sign-in stand-ins sign with: a purchase is credited once; a forged receipt, one for another
// product and another account's replay are refused; the keys are kept, private, across restarts.
TEST_F(EmbeddedServerTest, TheStandInsOfThisInstallationCanBuyAndLinkAndNothingElseCounts)
{
    const uint16_t port = FreePort();
    // Declared outside the block so the keys can be compared after the restart. The block's end
    // destroys both handles, which stops the host and frees the port for the next start.
    StandInKeys kept;
    {
        const auto hosting = EmbeddedServer::StartOrJoin(Config(port, "store.sqlite"));
        kept = hosting->Keys();
        EXPECT_TRUE(IsLowerHex(kept.receipt, 64));
        EXPECT_TRUE(IsLowerHex(kept.link, 64));
        EXPECT_NE(kept.receipt, kept.link);
        for (const char* file : {"store-receipt.key", "account-link.key"})
            EXPECT_EQ(std::filesystem::status(folder / file).permissions() &
                          (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
                      std::filesystem::perms::none)
                << file;
        const auto joining = EmbeddedServer::StartOrJoin(Config(port, "store.sqlite"));
        EXPECT_FALSE(joining->IsHosting());
        EXPECT_EQ(joining->Keys().receipt, kept.receipt) << "a second window signs for the same server";
    }
    const auto server = EmbeddedServer::StartOrJoin(Config(port, "store.sqlite"));
    ASSERT_TRUE(server->IsHosting());
    EXPECT_EQ(server->Keys().receipt, kept.receipt) << "kept across a restart";

    // A missing or non-integer field gives -1, which equals none of the expected results. Integers
    // can arrive as a signed or an unsigned kind, so the value is read by its kind.
    const auto number = [](const net::MsgValue* v) -> int64_t
    {
        if (v == nullptr || !v->IsInteger())
            return -1;
        return v->GetKind() == net::MsgValue::Kind::Int ? v->AsInt() : static_cast<int64_t>(v->AsUInt());
    };
    test::LobbySocket buyer(port, std::string(64, 'b')), other(port, std::string(64, 'd'));
    ASSERT_TRUE(buyer.joined && other.joined);
    const auto gold = [&](test::LobbySocket& player)
    {
        const net::MsgValue info = player.Ask(
            net::MakeMessage(ZorvoSocket::ZorvoPacket::RQ_LOBBY_USER_INFO, net::MsgValue::EmptyMap()));
        const net::MsgValue* user = info.Find("userinfo");
        return number(user ? user->Find("gold") : nullptr);
    };
    const auto buy = [&](test::LobbySocket& player, const std::string& receipt)
    {
        const net::MsgValue answer =
            player.Ask(net::MakeMessage(ZorvoSocket::ZorvoPacket::RQ_LOBBY_BUY_ITEM,
                                        net::MsgValue::Map{{"type", net::MsgValue("GO")},
                                                           {"item", net::IntValue(302)},
                                                           {"receipt", net::MsgValue(receipt)}}));
        return number(answer.Find("res"));
    };
    const StoreStandIn store(server->Keys().receipt);
    ASSERT_TRUE(store.CanBuy());
    const std::string receipt = store.Buy("zorvo.gold.330");
    // The buyer's gold before the first purchase. It also serves for the other player at the end,
    // as both accounts are new and start alike.
    const int64_t before = gold(buyer);
    struct Case
    {
        const char* what;
        test::LobbySocket& player;
        std::string receipt;
        int64_t res, credited;
    };
    // A receipt the buyer owns answers 20, even on the repeat, which credits 0; refusals answer
    // 90. The replay by the other account must follow the first case, since the receipt has to be
    // spent by then.
    const Case cases[] = {
        {"a purchase", buyer, receipt, 20, 330},
        {"the same receipt again", buyer, receipt, 20, 0},
        {"another account's replay", other, receipt, 90, 0},
        {"a forged receipt", buyer, SignToken(std::string(64, 'f'), "zorvo.gold.330", "order-1"), 90, 0},
        {"another product's receipt", buyer, store.Buy("zorvo.gold.999"), 90, 0},
        {"no receipt", buyer, "", 90, 0},
    };
    int64_t expected = before;
    for (const Case& c : cases)
    {
        EXPECT_EQ(buy(c.player, c.receipt), c.res) << c.what;
        // The running total follows the buyer alone. The first case lifts it by 330 and it stays
        // there, so a credit made to the buyer by a later case shows at once.
        expected += &c.player == &buyer ? c.credited : 0;
        EXPECT_EQ(gold(buyer), expected) << c.what;
    }
    EXPECT_EQ(gold(other), before);
    EXPECT_EQ(StoreStandIn("").Buy("zorvo.gold.330"), "") << "no key, no purchase";

    const auto link = [](test::LobbySocket& player, const std::string& token)
    {
        const net::MsgValue answer =
            player.Ask(net::MakeMessage(ZorvoSocket::ZorvoPacket::RQ_AUTH_REGIST,
                                        net::MsgValue::Map{{"firebase", net::MsgValue(token)}}));
        return answer.Find("success") && answer.Find("success")->AsBool();
    };
    // Order matters: the first call ties player-1 to the buyer. The second uses a wrong key and a
    // still unused player-2, so the key alone explains the refusal; the third is signed correctly
    // and fails because player-1 is taken.
    EXPECT_TRUE(link(buyer, StandInLinkToken(server->Keys().link, "google", "player-1")));
    EXPECT_FALSE(link(other, StandInLinkToken(std::string(64, 'f'), "google", "player-2")));
    EXPECT_FALSE(link(other, StandInLinkToken(server->Keys().link, "google", "player-1"))) << "taken";
}
} // namespace
} // namespace zorvo::server
