#include "server/HttpApi.h"

#include "server/AuthService.h"
#include "server/Matchmaker.h"
#include "server/ServerConfig.h"
#include "server/Store.h"
#include "server/TableService.h"
#include "tests/support/TestFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace zorvo::server
{
namespace
{
namespace fs = std::filesystem;
using nlohmann::json;

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class HttpApiTest : public ::testing::Test
{
protected:
    fs::path folder = test::FreshTestFolder("zorvo-http");
    ServerConfig config = []
    {
        ServerConfig c;
        c.port = 8011;
        return c;
    }();
    Store store{folder / "store.sqlite"};
    AuthService auth{store, 3600, [] { return int64_t{1000}; }};
    TableService tables{ZORVO_TEST_ASSETS};
    Matchmaker matchmaker{"proc",
                          [](const std::string&, const std::string&) { return std::shared_ptr<Room>(); },
                          Matchmaker::Limits{}, [] { return 0.0; }};
    HttpApi api{config, auth, tables, matchmaker};

    void TearDown() override { fs::remove_all(folder); }

    HttpReply Call(std::string_view method, std::string_view target, std::string_view body = {},
                   std::string_view host = "127.0.0.1:8011")
    {
        return api.Handle(HttpRequestView{method, target, host, body, false, {}});
    }
    json Login()
    {
        const HttpReply reply =
            Call("POST", "/auth?firebase=" + std::string(64, 'e') + "&pushalarm=3&country=US");
        EXPECT_EQ(reply.status, 200u);
        return json::parse(reply.body);
    }
    std::string Options(const json& login, json extra = json::object())
    {
        extra["token"] = login["token"];
        extra["session"] = login["session"];
        return extra.dump();
    }
};

TEST_F(HttpApiTest, TablesAreServedAtTheirListedPathsOnly)
{
    const fs::path fixtures = fs::path(ZORVO_TEST_ASSETS) / "fixtures" / "server";
    struct Case
    {
        std::string method, target;
        unsigned status;
        std::string file; // expected body, when 200
    };
    const Case cases[] = {
        {"GET", "/api", 200, "api.json"},
        {"GET", "/version", 200, "version.json"},
        {"GET", "/alleys", 200, "alleys.json"},
        {"GET", "/store?token=x", 200, "store.json"},
        {"GET", "/joins", 404, ""}, // listed, but no table behind it
        {"GET", "/alleys.json", 404, ""},
        {"GET", "/fixtures/server/api.json", 404, ""},
        {"GET", "/../fixtures/server/api", 404, ""},
        {"GET", "/%2e%2e/api", 404, ""},
        {"POST", "/version", 405, ""},
        {"GET", "/auth", 405, ""},
        {"GET", "/matchmake/joinOrCreate/lobby", 405, ""},
        {"GET", "bad target", 400, ""},
    };
    for (const Case& c : cases)
    {
        const HttpReply reply = Call(c.method, c.target);
        EXPECT_EQ(reply.status, c.status) << c.method << " " << c.target;
        if (!c.file.empty())
        {
            EXPECT_EQ(reply.body, ReadFile(fixtures / c.file)) << c.target;
        }
    }
}

TEST_F(HttpApiTest, GuestLoginAnswersTheAccountRecord)
{
    const json login = Login();
    EXPECT_FALSE(login["token"].get<std::string>().empty());
    EXPECT_LE(login["token"].get<std::string>().size(), 128u);
    EXPECT_FALSE(login["session"].get<std::string>().empty());
    EXPECT_EQ(login["success"], true);
    EXPECT_EQ(login["push_alarm"], 1);
    EXPECT_EQ(login["country"], "US");
    EXPECT_NE(login["account_status"], "U");
    EXPECT_EQ(Login()["account_id"], login["account_id"]);

    for (const std::string& target : {std::string("/auth"), std::string("/auth?firebase=short"),
                                      "/auth?firebase=" + std::string(64, 'E')})
        EXPECT_EQ(Call("POST", target).status, 401u) << target;
    // A country that is not a plain code is not kept.
    const HttpReply odd = Call("POST", "/auth?firebase=" + std::string(64, 'f') + "&country=%22%3Cx%3E");
    EXPECT_EQ(json::parse(odd.body)["country"], "");
}

TEST_F(HttpApiTest, MatchmakingReservesASeatForASignedInPlayer)
{
    const json login = Login();
    const HttpReply reply = Call("POST", "/matchmake/joinOrCreate/lobby",
                                 Options(login, {{"create", true}, {"version", "0.1"}}), "localhost:9000");
    ASSERT_EQ(reply.status, 200u);
    const json seat = json::parse(reply.body);
    EXPECT_FALSE(seat["sessionId"].get<std::string>().empty());
    EXPECT_EQ(seat["room"]["name"], "lobby");
    EXPECT_EQ(seat["room"]["processId"], "proc");
    EXPECT_EQ(seat["room"]["clients"], 1);
    EXPECT_EQ(seat["room"]["url"], "ws://localhost:9000/");

    // A Host header that is not a plain host is not echoed.
    const HttpReply odd = Call("POST", "/matchmake/joinOrCreate/lobby", Options(login), "x\"/evil");
    EXPECT_EQ(json::parse(odd.body)["room"]["url"], "ws://127.0.0.1:8011/");

    // Reconnection by session id answers the same session. (An account holds one unclaimed
    // reservation: the second one replaced the first.)
    const json latest = json::parse(odd.body);
    const HttpReply again = Call("POST", "/matchmake/joinById/" + latest["room"]["roomId"].get<std::string>(),
                                 Options(login, {{"sessionId", latest["sessionId"]}}));
    EXPECT_EQ(json::parse(again.body)["sessionId"], latest["sessionId"]);
    const HttpReply replaced =
        Call("POST", "/matchmake/joinById/" + seat["room"]["roomId"].get<std::string>(),
             Options(login, {{"sessionId", seat["sessionId"]}}));
    EXPECT_FALSE(json::parse(replaced.body).contains("sessionId"));
}

TEST_F(HttpApiTest, MatchmakingRefusalsCarryTheirCode)
{
    const json login = Login();
    struct Case
    {
        std::string target, body;
        MatchError code;
    };
    const Case cases[] = {
        {"/matchmake/joinOrCreate/lobby", R"({"create":true})", MatchError::NotSignedIn},
        {"/matchmake/joinOrCreate/lobby", R"({"token":")" + std::string(64, '0') + R"("})",
         MatchError::NotSignedIn},
        {"/matchmake/joinOrCreate/lobby", json{{"token", login["token"]}, {"session", "other"}}.dump(),
         MatchError::NotSignedIn},
        {"/matchmake/joinOrCreate/lobby", "not json", MatchError::BadRequest},
        {"/matchmake/joinOrCreate/lobby", "[1,2]", MatchError::BadRequest},
        {"/matchmake/joinOrCreate/lobby", Options(login, {{"create", "yes"}}), MatchError::BadRequest},
        {"/matchmake/joinOrCreate/lobby", Options(login, {{"gameMode", 7}}), MatchError::BadRequest},
        {"/matchmake/joinOrCreate/lobby", Options(login, {{"version", std::string(40, 'v')}}),
         MatchError::BadRequest},
        {"/matchmake/joinOrCreate/lobby", Options(login, {{"sessionId", 5}}), MatchError::BadRequest},
        {"/matchmake/joinOrCreate/game", Options(login), MatchError::NoSuchRoom},
        {"/matchmake/create/lobby", Options(login), MatchError::BadRequest},
        {"/matchmake/joinById/nosuchroom", Options(login), MatchError::NoSuchRoom},
        {"/matchmake/joinById/bad%22id", Options(login), MatchError::BadRequest},
    };
    for (const Case& c : cases)
    {
        const HttpReply reply = Call("POST", c.target, c.body);
        ASSERT_EQ(reply.status, 200u) << c.target << " " << c.body;
        const json body = json::parse(reply.body);
        EXPECT_EQ(body["code"], static_cast<int>(c.code)) << c.target << " " << c.body;
        EXPECT_FALSE(body["error"].get<std::string>().empty());
        EXPECT_FALSE(body.contains("room"));
    }
    EXPECT_EQ(Call("POST", "/matchmake/joinOrCreate", Options(login)).status, 404u);
}

TEST_F(HttpApiTest, SignInsAndMatchmakingAreThrottledPerAddressAndPerInstallation)
{
    double clock = 0;
    ServerConfig tight = config;
    tight.steadyClock = [&clock] { return clock; };
    tight.authPerAddressRate = 1, tight.authPerAddressBurst = 4;
    tight.authPerInstallationRate = 0.5, tight.authPerInstallationBurst = 2;
    tight.matchPerAddressRate = 1, tight.matchPerAddressBurst = 5;
    tight.matchPerAccountRate = 1, tight.matchPerAccountBurst = 3;
    HttpApi throttled{tight, auth, tables, matchmaker};
    const auto call = [&](std::string_view target, std::string_view peer, std::string_view body = {}) {
        return throttled.Handle(HttpRequestView{"POST", target, "127.0.0.1:8011", body, false, peer});
    };
    const auto signIn = [&](char installation, std::string_view peer)
    { return call("/auth?firebase=" + std::string(64, installation), peer).status; };

    // One installation: two at once, then one each two seconds, from any address.
    EXPECT_EQ(signIn('a', "198.51.100.1"), 200u);
    EXPECT_EQ(signIn('a', "198.51.100.2"), 200u);
    EXPECT_EQ(signIn('a', "198.51.100.3"), 429u);
    clock += 2;
    EXPECT_EQ(signIn('a', "198.51.100.3"), 200u);
    EXPECT_EQ(signIn('a', "198.51.100.3"), 429u);

    // One address: four at once whatever the installations (malformed sign-ins count too).
    const std::string address = "203.0.113.9";
    EXPECT_EQ(call("/auth?firebase=short", address).status, 401u);
    EXPECT_EQ(signIn('b', address), 200u);
    EXPECT_EQ(signIn('c', address), 200u);
    EXPECT_EQ(signIn('d', address), 200u);
    EXPECT_EQ(signIn('e', address), 429u);
    EXPECT_EQ(signIn('e', "203.0.113.10"), 200u) << "another address has its own bucket";
    // The game's own windows, on the loopback, are not counted by address.
    for (const char installation : {'f', '0', '1', '2', '3', '4'})
        EXPECT_EQ(signIn(installation, "127.0.0.1"), 200u) << installation;

    // Matchmaking: per account, then per address; a refusal carries its code.
    clock += 100;
    const json login = json::parse(call("/auth?firebase=" + std::string(64, '9'), "192.0.2.1").body);
    const std::string options = Options(login, {{"create", true}});
    const auto matchmake = [&](std::string_view peer)
    { return json::parse(call("/matchmake/joinOrCreate/nosuchroom", peer, options).body); };
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(matchmake("192.0.2.1").value("code", 0), 4429) << i;
    EXPECT_EQ(matchmake("192.0.2.2")["code"], 4429) << "the account's bucket, from any address";
    clock += 1;
    EXPECT_NE(matchmake("192.0.2.2").value("code", 0), 4429);
    for (int i = 0; i < 5; ++i)
        call("/matchmake/joinOrCreate/nosuchroom", "192.0.2.3", "{}");
    EXPECT_EQ(matchmake("192.0.2.3")["code"], 4429) << "the address's bucket, signed in or not";
}

TEST_F(HttpApiTest, StatusServiceAnswersNormalWithTheServerAddress)
{
    const HttpReply reply = api.HandleStatus(HttpRequestView{
        "GET", "/API/GetServiceInfo.aspx?ssn=1&bundleid=b&market=12&version=1.0", "", "", false, {}});
    ASSERT_EQ(reply.status, 200u);
    const json body = json::parse(reply.body);
    EXPECT_EQ(body["Code"], 0);
    EXPECT_EQ(body["Url"], "ws://127.0.0.1:8011/");
    EXPECT_EQ(api.HandleStatus(HttpRequestView{"GET", "/api", "", "", false, {}}).status, 404u);
}

TEST(TableServiceTest, AClientVersionRowOfFewerThanThreeFieldsIsRefused)
{
    const fs::path assets = test::FreshTestFolder("zorvo-tables");
    fs::create_directories(assets / "000.table");
    for (const auto& [row, expected] : std::vector<std::pair<std::string, std::string>>{
             {"1,2,3", "1.2.3"}, {"1,2", "0.0.0"}, {"1", "0.0.0"}, {"", "0.0.0"}, {"1,2,", "0.0.0"}})
    {
        std::ofstream(assets / "000.table" / "version.csv") << "major,minor,micro\n" << row << "\n";
        EXPECT_EQ(TableService(assets).Version().Text(), expected) << row;
    }
    fs::remove_all(assets);
}
} // namespace
} // namespace zorvo::server
