// The account and table services against a loopback transport: the login query, the token once held,
// failures, and the ten tables reaching the data model.

#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/data/ZorvoNetData.h"
#include "game/net/client/Auth.h"
#include "game/net/client/Client.h"
#include "game/net/client/ServerTables.h"
#include "tests/support/FakeTransport.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace zorvo;
using namespace zorvo::ZorvoSocket;
using test::FakeTransport;

namespace
{
// Checks the exact requests that the account and table services build and what they keep from each
// answer, with no real network. A call records its request in FakeTransport at once; the test then
// answers by index, or through autoAnswer, and runs a frame before it looks at the task. Device ID
// and timezone are globals and the device texts are set by hand, so the login address is the same
// on every machine.
class HttpServicesTest : public test::RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        PrefsMgr::UseStore(nullptr);
        MyGlobals::SetDeviceID("dev-1");
        MyGlobals::Timezone = "UTC+9";
        auth = std::make_unique<Auth>(*net::Url::Parse("ws://127.0.0.1:2567"), transport);
        auth->deviceModel = "Model X";
        auth->deviceOs = "Linux 6.1 /x86_64";
    }
    void TearDown() override
    {
        // The device ID, timezone and preferences outlive the fixture, so they are put back for
        // the next test.
        auth.reset();
        MyGlobals::SetDeviceID("");
        MyGlobals::Timezone.clear();
        PrefsMgr::UseStore(nullptr);
        RuntimeTest::TearDown();
    }

    // The plus sign is there to show that the query is escaped.
    Task<Auth*> Login() { return auth->Login(false, "FB+tok", "", "KR", "ko"); }

    // Declared before auth, so it is destroyed after the object that uses it.
    FakeTransport transport;
    std::unique_ptr<Auth> auth;
};

// Path starts with a slash, as in the server's table paths: "/alleys" reads
// fixtures/server/alleys.json. A file that does not open gives an empty string, not an error.
std::string Fixture(const std::string& path)
{
    std::ifstream in(std::string(ZORVO_TEST_ASSETS) + "/fixtures/server" + path + ".json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST_F(HttpServicesTest, LoginSendsItsQueryInOrderAndKeepsTheToken)
{
    const Task<Auth*> first = Login();
    ASSERT_EQ(transport.requests.size(), 1u);
    const net::HttpRequest& r = transport.requests[0].request;
    EXPECT_EQ(r.method, "POST");
    // Plus becomes %2B and a blank %20. The system text stops before its slash but keeps the blank
    // in front of it, hence the %20 before &ostype.
    EXPECT_EQ(r.url,
              "http://127.0.0.1:2567/auth?firebase=FB%2Btok&pushtoken=&pushalarm=3&platform_type=&"
              "timezone=UTC%2B9&device_model=Model%20X&device_os_ver=Linux%206.1%20&ostype=2&market=12&"
              "country=KR&language=ko&cancel_unreg=0&deviceId=dev-1");
    EXPECT_EQ(r.headers, (net::Headers{{"Accept", "application/json"}}));
    EXPECT_TRUE(r.body.empty());
    // The extra field belongs to no checked member and must not make the answer fail.
    transport.Answer(0, 200,
                     R"({"token":"TK","session":"SS","success":true,"account_id":"A1","account_status":"U",)"
                     R"("push_alarm":1,"sanction_sdate":"","extra":[1,2]})");
    Step();
    ASSERT_TRUE(first.IsDone() && !first.IsFailed());
    EXPECT_EQ(auth->Token, "TK");
    EXPECT_EQ(auth->Session, "SS");
    EXPECT_TRUE(auth->success);
    // Status "U" sets Unreg and, further down, "P" sets sanction; each answer sets both flags
    // anew.
    EXPECT_TRUE(auth->Unreg);
    EXPECT_FALSE(auth->sanction);
    EXPECT_EQ(auth->push_alarm, 1u);
    EXPECT_EQ(auth->account_id, "A1");

    // The second login on the same object carries the token twice: query and bearer header.
    auth->Login(true, "FB", "PT", "KR", "ko");
    const net::HttpRequest& again = transport.requests[1].request;
    // The first argument, true this time, becomes cancel_unreg=1, and the token is added at the
    // end of the query.
    EXPECT_NE(again.url.find("&cancel_unreg=1&deviceId=dev-1&token=TK"), std::string::npos);
    EXPECT_EQ(again.headers, (net::Headers{{"Accept", "application/json"}, {"Authorization", "Bearer TK"}}));

    // A sanctioned account, and an answer without a token, which leaves later requests without one.
    transport.Answer(1, 200, R"({"account_status":"P"})");
    Step();
    EXPECT_TRUE(auth->sanction);
    EXPECT_FALSE(auth->Unreg);
    // A good answer without a token clears the one held, unlike a failed login, which keeps it.
    EXPECT_FALSE(auth->HasToken());
    auth->Logout();
    EXPECT_EQ(PrefsMgr::Instance().GetString(PrefsMgr::strToken), "");
}

TEST_F(HttpServicesTest, PlatformTextsAreCutAsTheServerExpects)
{
    // At most 99 characters pass: 99 stay as they are, 100 and 250 are both cut to 99.
    EXPECT_EQ(Auth::DeviceModelText(std::string(99, 'm')), std::string(99, 'm'));
    EXPECT_EQ(Auth::DeviceModelText(std::string(100, 'm')), std::string(99, 'm'));
    EXPECT_EQ(Auth::DeviceModelText(std::string(250, 'm')), std::string(99, 'm'));
    // The text ends before the first slash, blank included; without a slash it stays whole.
    EXPECT_EQ(Auth::DeviceOsText("Android OS 13 / API-33"), "Android OS 13 ");
    EXPECT_EQ(Auth::DeviceOsText("Linux 6.1"), "Linux 6.1");

    // Must be stored before the login, which reads it while building the query. With nothing
    // stored, the first test sees 3.
    PrefsMgr::Instance().SetInt(PrefsMgr::strPushAlarm, 0);
    Login();
    EXPECT_NE(transport.requests[0].request.url.find("&pushalarm=0&"), std::string::npos);
}

TEST_F(HttpServicesTest, FailuresKeepWhatWasStored)
{
    // Gives the object a token to lose; every failing round below must leave "TK" in place.
    Login();
    transport.Answer(0, 200, R"({"token":"TK","session":"SS"})");
    Step();
    struct Case
    {
        long status;
        const char* body;
        const char* error;
    };
    // The first row carries a well-formed new token, so the status has to be checked before the
    // body is used. The last has a good status and fails on its text alone.
    const Case cases[] = {
        {500, R"({"token":"NEW"})", "HTTP 500"},
        {404, "", "HTTP 404"},
        {200, "not json {", "the answer is not JSON"},
    };
    for (const Case& c : cases)
    {
        const Task<Auth*> login = Login();
        // Each round adds one request, so the newest entry is the one to answer.
        transport.Answer(transport.requests.size() - 1, c.status, c.body);
        Step();
        ASSERT_TRUE(login.IsFailed()) << c.body;
        EXPECT_EQ(login.Error().message, c.error);
        EXPECT_EQ(auth->Token, "TK");
    }
    // A bare array is the users of a friend list; wss asks over https.
    Auth secure(*net::Url::Parse("wss://game.example:4443"), transport);
    const Task<UserDataCollection> friends = secure.GetFriends();
    // The scheme changes from wss to https while host and port stay the same.
    EXPECT_EQ(transport.requests.back().request.url, "https://game.example:4443/friends/all");
    transport.Answer(transport.requests.size() - 1, 200, R"([{"account_id":"F1"},{"account_id":"F2"}])");
    Step();
    ASSERT_TRUE(friends.IsDone() && !friends.IsFailed());
    ASSERT_EQ(friends.Value().users.size(), 2u);
    EXPECT_EQ(friends.Value().users[1].account_id, "F2");

    // The sign-in credential never goes in the clear to another machine.
    Auth plain(*net::Url::Parse("ws://192.168.1.20:8011"), transport);
    const size_t before = transport.requests.size();
    // Fails at once, with no frame needed, and the unchanged count below shows that nothing was
    // sent. The fixture's own ws address is loopback, where the login is allowed.
    EXPECT_TRUE(plain.Login(false, "FB", "", "KR", "ko").IsFailed());
    EXPECT_EQ(transport.requests.size(), before);
}

TEST_F(HttpServicesTest, TablesReachTheDataModelInTheirHolders)
{
    ZorvoNetData* model = SceneObject::Create("NetData")->AddComponent<ZorvoNetData>();
    ServerTables tables(*net::Url::Parse("ws://127.0.0.1:2567"), transport);
    // Answers every table request from the fixture files by its path, so one frame can finish many
    // calls.
    transport.autoAnswer = [](const net::HttpRequest& r) -> std::optional<net::HttpResponse>
    {
        const std::string path = r.url.substr(r.url.find('/', 8));
        EXPECT_EQ(r.headers, (net::Headers{{"Accept", "application/json"}})) << "no token on tables";
        if (path == "/version")
            return FakeTransport::Ok(R"({"VERSION":"1.4"})");
        return FakeTransport::Ok(Fixture(path == "/api" ? "/api" : path));
    };
    EXPECT_TRUE(tables.GetAlleys().IsFailed()); // no paths before GetAPIs

    std::vector<Task<ServerTables*>> steps;
    steps.push_back(tables.GetAPIs());
    // This frame delivers the paths; without it the calls below would fail like the one above.
    Step();
    for (auto get :
         {&ServerTables::GetAlleys, &ServerTables::GetItemsConsumes, &ServerTables::GetItemsPins,
          &ServerTables::GetStore, &ServerTables::GetBallTable, &ServerTables::GetArchievementTable,
          &ServerTables::GetMissionTable, &ServerTables::GetRewardTable, &ServerTables::GetChestTable,
          &ServerTables::GetLeagueTable, &ServerTables::GetVersion})
        steps.push_back((tables.*get)(nullptr));
    // All eleven calls are out by now, and this one frame settles them together.
    Step();
    for (const auto& s : steps)
        EXPECT_TRUE(s.IsDone() && !s.IsFailed());
    EXPECT_EQ(tables.APIs.alleys, "/alleys");
    EXPECT_EQ(tables.Version.VERSION, "1.4");
    ASSERT_FALSE(tables.Alleys.empty());
    // The alley rows land in two places, the service's own list and the data model, and must agree
    // in number.
    EXPECT_EQ(model->stageInfo.m_arrStageData.size(), tables.Alleys.size());
    EXPECT_EQ(model->stageInfo.m_arrStageData[0].alley_id, 10001);
    for (const size_t rows : {tables.ItemsConsumes.size(), tables.ItemsPins.size(), tables.Store.size(),
                              tables.BallInfos.size(), tables.Achievements.size(), tables.Missions.size(),
                              tables.Reward.size(), tables.Chest.size(), tables.League.size()})
        EXPECT_GT(rows, 0u);

    // A failing table keeps the rows of the last good answer.
    transport.autoAnswer = [](const net::HttpRequest&) { return FakeTransport::Ok("oops", 503); };
    // Taken before the failing call, so the last check compares with the rows of the good answer.
    const size_t alleys = tables.Alleys.size();
    const Task<ServerTables*> failed = tables.GetAlleys();
    Step();
    EXPECT_TRUE(failed.IsFailed());
    EXPECT_EQ(tables.Alleys.size(), alleys);
}
