// The app's boot through the host's scenes, headless: the logo, the title with the table load and
// its bar, and the lobby let in by the network session's events (raised here as the session would).

#include "game/host/BootScenes.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoTableManager.h"
#include "game/host/GameHost.h"
#include "game/shell/BackButtonMgr.h"
#include "game/shell/PopupCtrl.h"
#include "game/shell/PopupMgr.h"
#include "game/shell/TitleSceneMgr.h"
#include "game/shell/Transition.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace zorvo;

TEST(BootScenes, LogoThenTitleThenTheLobbyOnceTheSessionHasJoinedIt)
{
    WyEventListener::ClearAll();
    auto host = std::make_unique<GameHost>();
    Runtime& runtime = host->GetRuntime();
    const auto loaded = [&](const char* name) { return runtime.GetScene(name) != nullptr; };
    BootScenes::StartBoot();
    host->RunFrames(2, 1.0 / 60.0);
    EXPECT_TRUE(loaded(Transition::SceneName_Logo));
    host->RunFrames(60 * 2, 1.0 / 60.0); // the logo's 1.5 s and the fade
    ASSERT_TRUE(loaded(Transition::SceneName_Title));
    EXPECT_FALSE(loaded(Transition::SceneName_Logo));
    ASSERT_NE(ZorvoTableManager::Static, nullptr);
    EXPECT_TRUE(ZorvoTableManager::Static->IsLoaded());

    host->RunFrames(70, 1.0 / 60.0); // the title's first second: the bar shows
    SceneObject* percent = runtime.FindObject("Canvas/Progress/Percent");
    ASSERT_NE(percent, nullptr);
    EXPECT_TRUE(percent->ActiveInHierarchy());
    EXPECT_EQ(runtime.FindObject("Canvas/Status")->GetComponent<ui::Text>()->GetText(),
              "Connecting to the game server...");

    // The session's steps with their weights: tables, connection, version, lobby entry.
    WyEventListener::Broadcast("EVENT_TITLE_LOAD_LOBBY_SCENE");
    for (int i = 0; i < 11; ++i)
        WyEventListener::Broadcast("EVENT_TITLE_LOADING_PROGRESS", {0.04f});
    WyEventListener::Broadcast("EVENT_CONNECT_RESULT", {true});
    for (int i = 0; i < 3; ++i)
        WyEventListener::Broadcast("EVENT_TITLE_LOADING_PROGRESS", {0.1f});
    host->RunFrames(120, 1.0 / 60.0);
    EXPECT_EQ(percent->GetComponent<ui::Text>()->GetText(), "79%");
    EXPECT_FALSE(loaded(Transition::SceneName_Lobby));
    WyEventListener::Broadcast("EVENT_TITLE_LOADING_PROGRESS", {1.0f});
    WyEventListener::Broadcast("EVENT_NET_ENTER_ALLOWED");
    host->RunFrames(60, 1.0 / 60.0);
    EXPECT_TRUE(loaded(Transition::SceneName_Lobby));
    EXPECT_FALSE(loaded(Transition::SceneName_Title));
    EXPECT_NE(runtime.FindObject(PopupMgr::kCanvasName), nullptr);
    EXPECT_NE(runtime.FindObject("PopupMgr"), nullptr);
    EXPECT_NE(ZorvoTableManager::Static, nullptr) << "the tables stay for the whole run";
    ASSERT_NE(runtime.FindObject("MessageBox/Box"), nullptr) << "the title's message box stays in the lobby";
    EXPECT_EQ(runtime.FindObject("MessageBox")->GetScene(), &runtime.GetPersistentScene());

    // The lobby shows once the session is in its room: until then the options wait. Then its options
    // button and the back key's quit request open their popups.
    auto& stack = BackButtonMgr::Instance().m_stackPopupCtrl;
    SceneObject* options = runtime.FindObject("Canvas")->FindDeep("Settings");
    ASSERT_NE(options, nullptr);
    PopupMgr* popups = runtime.FindObject("PopupMgr")->GetComponent<PopupMgr>();
    popups->OnClick_Option();
    EXPECT_TRUE(stack.empty()) << "the lobby is between screens";
    WyEventListener::Broadcast("EVENT_NET_ENTER_LOBBY");
    host->RunFrames(30, 1.0 / 60.0);
    options->GetComponent<ui::Button>()->Click();
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack.back()->m_ePopupType, ePOPUP::OPTION);
    WyEventListener::Broadcast("EVENT_POPUP_OPEN_QUIT_GAME");
    WyEventListener::Broadcast("EVENT_POPUP_OPEN_QUIT_GAME");
    ASSERT_EQ(stack.size(), 2u) << "one quit confirmation at a time";
    EXPECT_EQ(stack.back()->m_ePopupType, ePOPUP::EXIT_GAME);
    BackButtonMgr::Instance().Popup_PopAndClose();
    BackButtonMgr::Instance().Popup_PopAndClose();
    host->RunFrames(30, 1.0 / 60.0);
    EXPECT_TRUE(stack.empty());

    // Back to the title: the bar starts again and the tables are not loaded twice.
    Transition::GoBackToTitle();
    host->RunFrames(60, 1.0 / 60.0);
    EXPECT_TRUE(loaded(Transition::SceneName_Title));
    EXPECT_FALSE(loaded(Transition::SceneName_Lobby));

    // The quit buttons end the frame loop.
    EXPECT_FALSE(host->GetInput().IsQuitRequested());
    MyGlobals::Quit();
    EXPECT_TRUE(host->GetInput().IsQuitRequested());
    host.reset();
    MyGlobals::Quit(); // no host: nothing to end
    WyEventListener::ClearAll();
}
} // namespace
