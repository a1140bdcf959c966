// A 1-vs-1 game through the dialogs, for real: the game signs in to a game server on a loopback port
// and asks for a match; the matching dialog searches, is filled with the scripted rival (who asked
// first) and counts the stakes into the pot; the game starts on the lane, and we give up, so the rival
// wins; the result dialog releases the game, counts the server's figures, offers the exit, and the
// exit leaves us in the lobby with the lobby's screen back. Pictures of the filled matching dialog and
// of the counted result are written for a person to open.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoNetData.h"
#include "game/host/BootScenes.h"
#include "game/host/GameHost.h"
#include "game/ingame_ui/DialogSupport.h"
#include "game/ingame_ui/GameDialogCanvas.h"
#include "game/ingame_ui/ZorvoUIDialogGameResult.h"
#include "game/ingame_ui/ZorvoUIDialogMatching.h"
#include "game/lobby/LobbyMgr.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/net/session/NetSession.h"
#include "game/net/session/ZorvoNetManager.h"
#include "server/Store.h"
#include "tests/support/ScriptedPlayer.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestServer.h"
#include "tests/support/VirtualClock.h"
#include "tests/support/WindowCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

namespace
{
using namespace zorvo;
using LM = ZorvoLaneMaster;

TEST(OnlineDialogsWindow, FromTheMatchingDialogThroughTheGameToTheResultAndBackToTheLobby)
{
    const std::filesystem::path state = test::FreshTestFolder("online-dialogs-state");
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    PrefsMgr::UseStore(nullptr);
    WyEventListener::ClearAll();
    test::VirtualClock clock;
    test::TestServer server([&](server::ServerConfig& c) { c.steadyClock = clock.Reader(); });
    NetSession::localServerUrl = server.Url();
    NetSession::signInOnTitle = true;

    GameHost host(test::OffscreenHostOptions());
    const auto runUntil = [&](const std::function<bool()>& done, double seconds)
    { return test::RunWindowUntil(host, clock, done, seconds); };
    const auto session = []
    {
        const ZorvoNetManager* net = ZorvoNetManager::Get();
        return net ? net->GetState() : ZorvoNetManager::State::OFFLINE;
    };
    BootScenes::StartBoot();
    ASSERT_TRUE(runUntil([&] { return session() == ZorvoNetManager::State::ON_LOBBY; }, 60.0));
    ASSERT_TRUE(runUntil([] { return GameDialogCanvas::Instance() != nullptr; }, 30.0))
        << "the lobby has its dialogs";
    runUntil([] { return false; }, 1.0); // the lobby settles on its main screen
    SceneObject* canvas = &GameDialogCanvas::Instance()->GetSceneObject();
    Scene& lobbyScene = *canvas->GetScene();
    const auto shown = [&](const std::string& path)
    {
        const SceneObject* o = canvas->Find(path);
        return o && o->ActiveInHierarchy();
    };
    const auto said = [&](const std::string& path)
    {
        const SceneObject* o = canvas->Find(path);
        const ui::Text* t = o ? o->GetComponent<ui::Text>() : nullptr;
        return t ? t->GetText() : std::string("<none>");
    };
    const std::string matching = "Dialogs/Dialog_Matching/Root/";
    const std::string result = "Dialogs/Dialog_GameResult/Root/";

    // The rival asks first, so it bowls first.
    test::ScriptedPlayer rival(server.Port(), 778);
    rival.PaceOn(clock);
    auto& store = server.Server().GetStore();
    for (int64_t idx = 1; store.GetWallet(idx); ++idx)
        store.Apply(server::Change{idx, "", 5000, 0, {}});
    ASSERT_TRUE(rival.JoinMatchRoom());
    auto rivalGame =
        std::async(std::launch::async,
                   [&]
                   {
                       const auto match = rival.AskForMatch(10001, 60);
                       rival.Leave();
                       if (match.failure != 0 || !rival.JoinGameRoom(match.roomId, match.password))
                           return test::ScriptedPlayer::Board{};
                       return rival.PlayGame({7, 2}, 0, 290, 1.0);
                   });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ZorvoNetData::STAGE_INFO().SetSelectedStageID(10001);
    // As the home's start does: the lobby's matching state, then match-making once its dialog is up.
    WyEventListener::Broadcast("EVENT_UI_STATE", {static_cast<int>(LobbyMgr::State::MATCH)});
    ASSERT_TRUE(runUntil([&] { return shown(matching); }, 5.0)) << "the matching state opens its dialog";
    WyEventListener::Broadcast("EVENT_NET_GO_MATCH");

    // The matching dialog searches, then shows the rival and the pot.
    ASSERT_TRUE(runUntil(
        [&] { return said(matching + "Reward/EntryFee") != "0" && !shown(matching + "CoinFly"); }, 60.0))
        << "the stakes never reached the pot";
    EXPECT_TRUE(ZorvoUIDialogMatching::IsMatchComplete);
    EXPECT_FALSE(shown(matching + "PlayerR/Search"));
    test::CapturePng(host.GetRenderer(), ZORVO_ONLINE_DIALOGS_PNG_DIR "/online-matching.png");

    // The game starts on the lane and the matching dialog goes.
    ASSERT_TRUE(runUntil(
        []
        {
            const LM* lane = LM::Static;
            return lane != nullptr && lane->modeGame == LM::Mode::PVP && lane->dicPlayer.size() == 2;
        },
        60.0));
    ASSERT_TRUE(runUntil([&] { return !shown(matching); }, 10.0));

    // The game is on; we give up.
    runUntil([] { return false; }, 3.0);
    WyEventListener::Broadcast("EVENT_NET_SEND_GIVEUP");
    ASSERT_TRUE(runUntil([] { return ZorvoUIDialogGameResult::IsActivate; }, 90.0)) << "no result dialog";
    EXPECT_TRUE(runUntil([&] { return session() == ZorvoNetManager::State::ON_LOBBY; }, 30.0))
        << "the result dialog sends us back to the lobby room";
    auto* dialog = canvas->Find("Dialogs/Dialog_GameResult")->GetComponent<ZorvoUIDialogGameResult>();
    ASSERT_TRUE(runUntil([&] { return dialog->IsExitShown(); }, 30.0));
    // Whoever the server judged to have given up, the cards show its verdict.
    const bool won = ZorvoNetData::Static->gameResult == eGAME_RESULT::WIN;
    EXPECT_NE(ZorvoNetData::Static->gameResult, eGAME_RESULT::DRAW);
    EXPECT_EQ(shown(result + "ResultPlayerL/Winner"), won);
    EXPECT_EQ(shown(result + "ResultPlayerR/Winner"), !won);
    ASSERT_TRUE(ZorvoNetData::Static->gameResultMine.has_value());
    const ZorvoSocket::GamePlayResult& mine = *ZorvoNetData::Static->gameResultMine;
    EXPECT_EQ(said(result + "ResultPlayerL/Coin/Value"), dialogs::Signed(mine.coin_after - mine.coin_before))
        << "the server's figures, counted to the end";
    EXPECT_EQ(said(result + "ResultPlayerL/GamePoint"), std::to_string(mine.totalscore));
    runUntil([] { return false; }, 0.5);
    test::CapturePng(host.GetRenderer(), ZORVO_ONLINE_DIALOGS_PNG_DIR "/online-result.png");

    // The exit: the dialog closes and the lobby's screen is back.
    canvas->Find(result + "ButtonRootLose/Exit")->GetComponent<ui::Button>()->Click();
    ASSERT_TRUE(runUntil([&] { return !ZorvoUIDialogGameResult::IsActivate && !shown(result); }, 10.0));
    const SceneObject* home = lobbyScene.Find("Canvas/Lobby/Main/Content");
    EXPECT_TRUE(runUntil([&] { return home && home->ActiveInHierarchy(); }, 10.0))
        << "the lobby's home is back once the result has closed";
    EXPECT_EQ(session(), ZorvoNetManager::State::ON_LOBBY);

    const test::ScriptedPlayer::Board rivalBoard = rivalGame.get();
    EXPECT_TRUE(rivalBoard.finished);
    EXPECT_EQ(rivalBoard.result, ZorvoNetData::Static->gameResult == eGAME_RESULT::WIN ? "giveup" : "win");

    NetSession::localServerUrl.clear();
    NetSession::signInOnTitle = false;
    WyEventListener::ClearAll();
    ::unsetenv("XDG_STATE_HOME");
}
} // namespace
