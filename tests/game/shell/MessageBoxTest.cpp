// The message box layer the title puts up for the whole run: the version check against the real game
// server on a loopback port (a server built from other tables than the game's), and the sign-in's
// sanction and pending-deletion notices, each reaching the box on screen and its button's effect.

#include "engine/core/SceneObject.h"
#include "engine/net/DesktopTransport.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/ZorvoGlobal.h"
#include "game/core/ui/MessageBoxLayer.h"
#include "game/core/ui/ZorvoUIMsgboxManager.h"
#include "game/data/ZorvoTableManager.h"
#include "game/match/ZorvoGameMaster.h"
#include "game/net/client/Client.h"
#include "game/net/client/ConnectionManager.h"
#include "game/net/session/NetSession.h"
#include "game/net/session/ZorvoNetManager.h"
#include "game/services/CloudAuthMgr.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace zorvo
{
namespace
{
// The box's frame, from which the fixture's helpers resolve their shorter paths.
constexpr const char* kPanel = "MessageBox/Box/Panel/Frame";

class MessageBox : public test::RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        PrefsMgr::UseStore(nullptr);
        // Quitting and going back to the title are replaced by counters, so a button's effect can
        // be checked while the test keeps running.
        MyGlobals::SetQuitHandler([this] { ++quits; });
        ZorvoGlobal::SetGoBackToTitle([this] { ++titles; });
        // The tests compare the box's texts with strings from these tables, so they are loaded
        // before a box can open.
        auto* tables = SceneObject::Create("Tables")->AddComponent<ZorvoTableManager>();
        tables->SetTableSource(ZORVO_TEST_ASSETS);
        tables->LoadAll();
        kit::EnsureMessageBoxLayer();
        Step(1);
    }
    void TearDown() override
    {
        // Both handlers capture this fixture, so they are removed before it goes away.
        MyGlobals::SetQuitHandler(nullptr);
        ZorvoGlobal::SetGoBackToTitle(nullptr);
        RuntimeTest::TearDown();
    }
    SceneObject* Find(const std::string& below)
    {
        // "Body/Message", for example, becomes "MessageBox/Box/Panel/Frame/Body/Message".
        return runtime->FindObject(std::string(kPanel) + "/" + below);
    }
    // Asks about the box and not its root, because the root is kept while no box is open.
    // ActiveInHierarchy also takes inactive parents into account.
    bool Shown() { return runtime->FindObject("MessageBox/Box")->ActiveInHierarchy(); }
    std::string Message() { return Find("Body/Message")->GetComponent<ui::Text>()->GetText(); }
    bool ButtonShown(const char* name) { return Find(std::string("Footer/") + name)->ActiveInHierarchy(); }
    // Calls the button directly, without pointer input and without asking whether it is visible.
    // Tests that care about visibility check ButtonShown first.
    void Click(const char* name) { Find(std::string("Footer/") + name)->GetComponent<ui::Button>()->Click(); }

    int quits = 0;
    int titles = 0;
};

TEST_F(MessageBox, IsMadeOnceAndOutlivesTheSceneThatMadeIt)
{
    ZorvoUIMsgboxManager& first = kit::EnsureMessageBoxLayer();
    // The addresses are compared because an equal but second layer would also pass a check by
    // name.
    EXPECT_EQ(&kit::EnsureMessageBoxLayer(), &first);
    runtime->RegisterScene("99.next", [](Scene&) {});
    // A Single load replaces the current scene, and the next one builds nothing, so a layer found
    // afterwards must have survived the load.
    runtime->LoadScene("99.next", LoadSceneMode::Single);
    Step(2);
    ASSERT_NE(runtime->FindObject(kit::kMessageBoxCanvasName), nullptr) << "kept across loads";
    ZorvoUIMsgboxManager::Messagebox(ZorvoUIMsgbox::Type::OK, "after a load", "NOTICE", true, nullptr);
    Step(2);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Message(), "after a load");
}

TEST_F(MessageBox, TheSanctionShowsItsDatesAndItsOkGoesBackToTheTitle)
{
    CloudAuthMgr& auth = CloudAuthMgr::Instance();
    auth.SetSanction(true, "2026-12-01", "2027-01-01");
    // Storing the sanction opens nothing by itself; only the popup call below does.
    EXPECT_FALSE(Shown());
    auth.PopupOpenSanction();
    Step(2);
    ASSERT_TRUE(Shown());
    // The message holds both the dates and the table's sentence, so each is searched for as a part
    // of the whole text.
    EXPECT_NE(Message().find("2026-12-01 ~ 2027-01-01"), std::string::npos) << Message();
    EXPECT_NE(Message().find(ZorvoTableManager::Static->GetString(CloudAuthMgr::kTextSanction)),
              std::string::npos);
    EXPECT_TRUE(ButtonShown("OKCenter"));
    EXPECT_FALSE(ButtonShown("Cancel"));
    Click("OKCenter");
    EXPECT_EQ(titles, 1);
    EXPECT_FALSE(Shown());
    // Takes the sanction off the shared instance again.
    auth.SetSanction(false, "", "");
}

TEST_F(MessageBox, ThePendingDeletionAsksAndEachAnswerReachesTheSignIn)
{
    struct Case
    {
        const char* button;
        bool keepsTheAccount;
    };
    // Both answers run against the same CloudAuthMgr, so the second pass also shows that opening
    // the question clears the first answer.
    for (const Case c : {Case{"OK", true}, Case{"Cancel", false}})
    {
        SCOPED_TRACE(c.button);
        CloudAuthMgr& auth = CloudAuthMgr::Instance();
        auth.PopupOpenUnRegCancelYesNo();
        Step(2);
        ASSERT_TRUE(Shown());
        EXPECT_EQ(Message(), ZorvoTableManager::Static->GetString(CloudAuthMgr::kTextUnreg));
        EXPECT_TRUE(ButtonShown("OK"));
        EXPECT_TRUE(ButtonShown("Cancel"));
        EXPECT_FALSE(ButtonShown("OKCenter"));
        EXPECT_FALSE(auth.GetUnRegPopupButtonEvent()) << "an earlier answer does not answer this one";
        Click(c.button);
        // Two values carry the answer: this one says that a button was pressed, and GetUnRegCancel
        // says which. OK gives true and Cancel gives false, so false means a refusal only once
        // this is true.
        EXPECT_TRUE(auth.GetUnRegPopupButtonEvent());
        EXPECT_EQ(auth.GetUnRegCancel(), c.keepsTheAccount);
        EXPECT_FALSE(Shown());
        // Gives the closed box two frames before the next pass opens it again.
        Step(2);
    }
}

TEST_F(MessageBox, TheLoginFailureShowsItsTextAndGoesBackToTheTitle)
{
    CloudAuthMgr::Instance().PopupOpenLoginFail();
    Step(2);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Message(), ZorvoTableManager::Static->GetString(CloudAuthMgr::kTextLoginFail));
    Click("OKCenter");
    EXPECT_EQ(titles, 1);
}

// A server whose tables say 1.1 against the game's 1.0: the session stops at the version check and
// the box's one button quits.
class VersionMismatch : public MessageBox
{
protected:
    void SetUp() override
    {
        // The order matters here: the state folder is set before anything is started, the changed
        // tables are written before the server is built on them, and the server exists before its
        // address is handed to the session.
        state = test::FreshTestFolder("msgbox-state");
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
        assets = test::FreshTestFolder("msgbox-assets");
        // A recursive copy without an overwrite option fails on a file that is already there, so
        // the target has to be a fresh folder.
        std::filesystem::copy(ZORVO_TEST_ASSETS, assets, std::filesystem::copy_options::recursive);
        // Only the server's copy is changed. The game still loads its tables from
        // ZORVO_TEST_ASSETS, which is what makes the two versions differ.
        std::ofstream(assets / "000.table" / "version.csv", std::ios::trunc) << "major,minor,micro\n1,1,0\n";
        server = std::make_unique<test::TestServer>([this](server::ServerConfig& c) { c.assets = assets; });
        MessageBox::SetUp();
        ZorvoGameMaster::IsStarted = true;
        // The transport is built on the runtime's main queue, so it can be made only after the
        // base SetUp has created the runtime.
        transport = std::make_unique<net::DesktopTransport>(runtime->GetMainQueue());
        NetSession::localServerUrl = server->Url();
        NetSession::transport = transport.get();
        NetSession::Network();
    }
    void TearDown() override
    {
        // The session's static pointers and address are cleared first, so nothing reaches the
        // transport or the server through them while these are taken down.
        NetSession::localServerUrl.clear();
        NetSession::transport = nullptr;
        ZorvoGameMaster::IsStarted = false;
        // Existing() may give null, in which case there is no client or room to drop. Otherwise
        // both are released while the runtime and the transport still exist.
        if (auto* watchdog = ZorvoSocket::ConnectionManager::Existing())
        {
            watchdog->Client.reset();
            watchdog->rooms.clear();
        }
        MyGlobals::SetQuitHandler(nullptr);
        ZorvoGlobal::SetGoBackToTitle(nullptr);
        // The runtime goes before the transport that its objects may still use, and the server
        // goes last, after its client side is gone.
        runtime.reset();
        transport.reset();
        server.reset();
        PrefsMgr::UseStore(nullptr);
        RuntimeTest::TearDown();
        ::unsetenv("XDG_STATE_HOME");
    }
    // Frames until done(); false after `real` seconds of real time (the server answers on its threads).
    bool RunUntil(const std::function<bool()>& done, double real = 15.0)
    {
        // The limit is measured in real time because the server does not follow the simulated
        // clock. Each round advances the game by 0.05 s and sleeps at least 2 ms, so 15 real
        // seconds allow up to 7500 rounds, or 375 s of game time.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(real);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            Step(1, 0.05);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    std::filesystem::path state, assets;
    std::unique_ptr<test::TestServer> server;
    std::unique_ptr<net::DesktopTransport> transport;
};

TEST_F(VersionMismatch, TheBoxSaysWhichVersionTheServerWantsAndItsButtonQuits)
{
    WyEventListener::Broadcast("EVENT_NET_LOGIN");
    ASSERT_TRUE(RunUntil([&] { return Shown(); })) << "signed in, tables, lobby, version: the box";
    // The server's 1.1.0 is shown as 1.1.X, so the micro number is left open.
    EXPECT_EQ(Message(), "server require v1.1.X.\nyou can not join the game.");
    EXPECT_EQ(Find("Header/Title")->GetComponent<ui::Text>()->GetText(), "NOTICE");
    EXPECT_TRUE(ButtonShown("OKCenter"));
    EXPECT_FALSE(ButtonShown("OK"));
    // Two seconds of game time pass, in which the box must neither close nor quit by itself.
    Step(40, 0.05);
    EXPECT_TRUE(Shown()) << "it waits for the player";
    EXPECT_EQ(quits, 0);
    Click("OKCenter");
    EXPECT_EQ(quits, 1);
}
} // namespace
} // namespace zorvo
