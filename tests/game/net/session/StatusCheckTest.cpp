// The service-status check against the game server's status service on a loopback port: the
// environments that ask, the answers (normal, maintenance, update, "-2", an HTTP error), what an answer
// may carry, the time-outs with their one repeat, the escaped query and the lobby's 180 s re-check.

#include "engine/core/SceneObject.h"
#include "engine/net/DesktopTransport.h"
#include "engine/platform/PreferencesStore.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/net/session/KelMgr.h"
#include "game/services/CloudAuthMgr.h"
#include "server/StatusService.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>

using namespace zorvo;
using Kind = server::StatusService::Kind;
using KELStatus = KelMgr::KELStatus;
using Env = ZorvoNetManager::SERVER_URL;
using Popup = CloudAuthMgr::PopupKind;

namespace
{
// The status service's answer with the fields a case names; the rest stay as a default answer has them.
server::StatusService::Answer Reply(Kind kind, std::string url = "", std::string en = "",
                                    std::string start = "", std::string end = "")
{
    server::StatusService::Answer answer;
    answer.kind = kind;
    answer.url = std::move(url);
    answer.en = std::move(en);
    answer.utcStartTime = std::move(start);
    answer.utcEndTime = std::move(end);
    return answer;
}

class StatusCheckTest : public test::RuntimeTest
{
protected:
    // The order matters: the transport is built on the runtime's main queue, so the base set-up
    // runs first, and the server must exist before its port can be read.
    void SetUp() override
    {
        RuntimeTest::SetUp();
        PrefsMgr::UseStore(nullptr);
        server = std::make_unique<test::TestServer>(
            [](server::ServerConfig& c)
            {
                c.serveStatus = true;
                // Port 0 lets the system pick a free port, so test runs side by side do not
                // collide; the number actually bound is read back below for KelMgr.
                c.statusPort = 0;
            });
        KelMgr::statusPort = server->Server().StatusPort();
        transport = std::make_unique<net::DesktopTransport>(runtime->GetMainQueue());
        kel = &KelMgr::Instance();
        // A borrowed pointer: the fixture's unique_ptr owns the transport, while KelMgr is reached
        // through its shared Instance().
        kel->transport = transport.get();
        MyGlobals::CurrentCountryCode = "KO"; // 5 s attempts
        MyGlobals::TimezoneTime = "+0530";
    }
    void TearDown() override
    {
        // These values are static and would otherwise carry over into later tests of the same
        // process.
        MyGlobals::CurrentCountryCode = "US";
        MyGlobals::TimezoneTime.clear();
        KelMgr::statusPort = KelMgr::kStatusPort;
        // The transport goes before the server it talks to, and both go before the base tear-down,
        // because the transport was built on the runtime's main queue.
        transport.reset();
        server.reset();
        PrefsMgr::UseStore(nullptr);
        RuntimeTest::TearDown();
    }

    // Frames of one game second each (the check polls once a second) until the status is set or the
    // check ended; real time passes for the answer.
    void RunCheck(double realLimit = 10.0)
    {
        // A bound in real time, so a check that does not end fails the caller's expectations
        // instead of hanging the run. steady_clock is not moved by changes to the system time.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(realLimit);
        while (kel->IsChecking() && std::chrono::steady_clock::now() < limit)
        {
            // Each turn advances the game by 0.05 s and sleeps for 5 ms. Twenty turns make a game
            // second and take at least 100 ms of real time, so a 5 s attempt leaves the loopback
            // server at least half a second to answer.
            Step(1, 0.05);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::unique_ptr<test::TestServer> server;
    std::unique_ptr<net::DesktopTransport> transport;
    KelMgr* kel = nullptr;
};
} // namespace

TEST_F(StatusCheckTest, EachAnswerGivesItsStatusAndOnlySafeAddressesAreTaken)
{
    struct Case
    {
        const char* what;
        Env env;
        server::StatusService::Answer answer;
        KELStatus status;
        Popup popup;
        const char* serverUrl;
        const char* popupText;
    };
    const Case cases[] = {
        {"normal, ws in QA", Env::QA, Reply(Kind::Normal, "ws://127.0.0.1:8011/"), KELStatus::Normal,
         Popup::None, "ws://127.0.0.1:8011/", ""},
        {"normal, wss in REL", Env::REL, Reply(Kind::Normal, "wss://play.example.org/"), KELStatus::Normal,
         Popup::None, "wss://play.example.org/", ""},
        {"plain ws in REL", Env::REL, Reply(Kind::Normal, "ws://play.example.org/"), KELStatus::Error,
         Popup::KEL_FAIL, "", ""},
        {"an http address", Env::QA, Reply(Kind::Normal, "http://127.0.0.1:8011/"), KELStatus::Error,
         Popup::KEL_FAIL, "", ""},
        {"maintenance", Env::QA,
         Reply(Kind::Maintenance, "", "Back soon", "2026-12-28 20:00:00", "2026-12-28T22:15:00Z"),
         KELStatus::Maintenance, Popup::KEL_MAINTENANCE, "", "Back soon\n( 01:30 ~ 03:45 )"},
        {"maintenance without times", Env::QA, Reply(Kind::Maintenance, "", "Soon"), KELStatus::Maintenance,
         Popup::KEL_MAINTENANCE, "", "Soon"},
        {"update", Env::QA, Reply(Kind::Update, "https://store.example.org/zorvo", "Update me"),
         KELStatus::Update, Popup::KEL_STORE_UPDATE, "", "Update me"},
        {"update to a script", Env::QA, Reply(Kind::Update, "javascript:alert(1)", "x"), KELStatus::Error,
         Popup::KEL_FAIL, "", ""},
        {"refused", Env::QA, Reply(Kind::Refused), KELStatus::Error, Popup::KEL_FAIL, "", ""},
        {"an HTTP error", Env::REL, Reply(Kind::HttpError), KELStatus::Error, Popup::KEL_FAIL, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CloudAuthMgr::Instance().OnClickNo(); // the previous case's popup answered
        server->Server().Status().Set(c.answer);
        // The server's count runs on from row to row, so each row compares with the value taken
        // just before its own check.
        const int before = server->Server().Status().Requests();
        kel->Initialize(c.env);
        RunCheck();
        EXPECT_EQ(kel->GetCurrentKelStatus(), c.status);
        EXPECT_EQ(CloudAuthMgr::Instance().CurrentPopupKind(), c.popup);
        // Rows that do not end as Normal expect an empty address, even right after one that stored
        // an address: the plain ws row in REL follows the accepted wss row.
        EXPECT_EQ(kel->GetServerUrl(), c.serverUrl);
        EXPECT_EQ(server->Server().Status().Requests() - before, 1)
            << "an answer, even an error, is not asked again";
        // The store address is compared only for an accepted update; the row with the javascript:
        // address ends as Error and does not come in here.
        if (c.status == KELStatus::Update)
        {
            EXPECT_EQ(kel->GetStoreUpdateUrl(), c.answer.url);
        }
    }
    CloudAuthMgr::Instance().OnClickNo();
}

TEST_F(StatusCheckTest, OnlyQaAndReleaseAskAndTheQueryIsEscaped)
{
    // None of these environments may send a request, so the short 0.2 s limit matters only if a
    // check does start.
    for (const Env env : {Env::LOCAL, Env::DEV1_US, Env::DEV1, Env::DEV2, Env::DEV3})
    {
        kel->Initialize(env);
        RunCheck(0.2);
        EXPECT_EQ(kel->GetCurrentKelStatus(), KELStatus::None);
    }
    // An absolute count works here because set-up starts a new server for each test.
    EXPECT_EQ(server->Server().Status().Requests(), 0);

    const std::string bundle = MyGlobals::BundleidAos;
    // The & and = in this value would start a second market parameter if they went out raw.
    // Escaped as %26 and %3D they stay inside bundleid, and the real market=12 follows.
    MyGlobals::BundleidAos = "com.zorvo&market=99";
    kel->Initialize(Env::QA);
    RunCheck();
    // Put back before the expectations, so the static value is restored whatever they find.
    MyGlobals::BundleidAos = bundle;
    const std::string target = server->Server().Status().LastTarget();
    EXPECT_NE(target.find("bundleid=com.zorvo%26market%3D99&market=12&version="), std::string::npos)
        << target;
    EXPECT_EQ(kel->GetCurrentKelStatus(), KELStatus::Normal);
}

TEST_F(StatusCheckTest, AnAttemptWithoutAnAnswerIsRepeatedOnceThenTheCheckFails)
{
    MyGlobals::CurrentCountryCode = "kr";
    kel->Initialize(Env::QA);
    EXPECT_EQ(kel->KEL_TIMEOUT, 15.0f) << "15 s attempts outside KO";
    // Lets this check finish with the default answer, so that the next Initialize does not meet
    // one still running.
    RunCheck();
    CloudAuthMgr::Instance().OnClickNo();

    MyGlobals::CurrentCountryCode = "ko";
    server::StatusService::Answer slow;
    slow.delayMs = 1500; // longer than the test lets an attempt wait
    server->Server().Status().Set(slow);
    const int before = server->Server().Status().Requests();
    kel->Initialize(Env::QA);
    EXPECT_EQ(kel->KEL_TIMEOUT, 5.0f);
    // Two attempts of 5 s need about ten turns of one game second. Those turns must take less real
    // time than the 1500 ms delay, so that the game clock ends both attempts before an answer is
    // due.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (kel->IsChecking() && std::chrono::steady_clock::now() < limit)
        Step(4, 0.25); // a game second per loop: both attempts time out before any answer
    EXPECT_EQ(kel->GetCurrentKelStatus(), KELStatus::Error);
    EXPECT_EQ(CloudAuthMgr::Instance().CurrentPopupKind(), Popup::KEL_FAIL);
    // Longer than the 1500 ms delay, so both answers are due before the next frames give the main
    // queue a chance to deliver them.
    std::this_thread::sleep_for(std::chrono::milliseconds(1800));
    Step(2, 0.05); // the late answers arrive and are not taken
    EXPECT_EQ(kel->GetCurrentKelStatus(), KELStatus::Error);
    // The first attempt and its single repeat; a third request would mean that the limit on
    // repeats was lost.
    EXPECT_EQ(server->Server().Status().Requests() - before, 2);
    CloudAuthMgr::Instance().OnClickNo();
}

TEST_F(StatusCheckTest, TheLobbysMainScreenChecksAgainEvery180Seconds)
{
    kel->Initialize(Env::QA);
    RunCheck();
    ASSERT_EQ(kel->GetCurrentKelStatus(), KELStatus::Normal);
    const int before = server->Server().Status().Requests();
    // Called directly instead of through the bus. Value 0 starts the wait for the re-check, and
    // value 2 further down stops it.
    kel->EVENT_UI_STATE(0);
    // 716 frames of 0.25 s make 179 s, one second short of the period. The 8 frames after them
    // bring the total to 181 s, just past it.
    Step(179 * 4, 0.25); // a frame may take a third of a second at most
    EXPECT_EQ(server->Server().Status().Requests(), before);
    Step(2 * 4, 0.25);
    // The re-check's answer needs real time to arrive, which the plain steps do not give.
    RunCheck();
    EXPECT_EQ(server->Server().Status().Requests(), before + 1);
    kel->EVENT_UI_STATE(2); // a game: the re-check stops
    // 400 s would hold two more periods of 180 s, so an unchanged count shows that the wait ended
    // and was not merely restarted.
    Step(400 * 4, 0.25);
    EXPECT_EQ(server->Server().Status().Requests(), before + 1);
}

TEST(StatusCheckTime, TheMaintenanceWindowIsShownInLocalTimeByTheDevicesOffset)
{
    struct Case
    {
        const char* offset;
        const char* utc;
        const char* shown;
    };
    // The result wraps at midnight in both directions: 20:00 plus 5:30 is 25:30, shown as 01:30,
    // and 02:00 minus 3:30 is 22:30 of the day before. The last row has the slash form with AM/PM,
    // where 08:15 PM becomes 20:15.
    const Case cases[] = {
        {"+0530", "2026-12-28 20:00:00", "01:30"},
        {"-0330", "2026-12-28 02:00:00", "22:30"},
        {"+05:30", "2026-12-28 20:00:00", "20:00"}, // not 5 characters: UTC as it is
        {"+0000", "12/28/2026 08:15:00 PM", "20:15"},
    };
    for (const Case& c : cases)
    {
        MyGlobals::TimezoneTime = c.offset;
        // A time that cannot be read gives an empty optional; "?" turns that into an ordinary
        // mismatch that prints the row.
        EXPECT_EQ(KelMgr::SetUtcZeroToLocalTime(c.utc).value_or("?"), c.shown) << c.offset << " " << c.utc;
    }
    EXPECT_FALSE(KelMgr::SetUtcZeroToLocalTime("soon"));
    MyGlobals::TimezoneTime.clear();
}
