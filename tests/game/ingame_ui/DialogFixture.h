#pragma once
// The matching and game-result dialogs built as the lobby builds them (the queue and the overlay) with
// the lobby's screen state machine that asks for them (standing in a game, where a request takes
// effect at once), over an idle lane master, the data model with the server's
// fixture tables, silent audio and preferences in memory. An ear keeps what the dialogs raise.

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/ui/Text.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/data/ServerFixtures.h"
#include "game/data/ZorvoNetData.h"
#include "game/ingame_ui/GameDialogCanvas.h"
#include "game/lobby/LobbyMgr.h"
#include "game/match/ZorvoLaneMaster.h"
#include "tests/support/RuntimeFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace zorvo::test
{
// The lobby's screen states the dialogs follow.
inline constexpr int kUiMain = 0, kUiPlay = 1, kUiLoad = 2, kUiMatch = 4, kUiResult = 5;

// Every event the dialogs send out, by name in order, with the lane's double flag at each stop request.
class DialogEar : public Component
{
    ZORVO_CLASS(DialogEar, Component)
public:
    std::vector<std::string> heard;
    std::vector<int> notices;
    bool doubleModeAtStop = true;
    void EVENT_GOTO_IDLE() { heard.push_back("EVENT_GOTO_IDLE"); }
    void EVENT_NET_FORCE_GOTO_LOBBY() { heard.push_back("EVENT_NET_FORCE_GOTO_LOBBY"); }
    void EVENT_NET_SEND_DOUBLE_MODE_STOP()
    {
        heard.push_back("EVENT_NET_SEND_DOUBLE_MODE_STOP");
        doubleModeAtStop = ZorvoLaneMaster::Static && ZorvoLaneMaster::Static->IsDoubleMode;
    }
    void EVENT_UI_BUTTON_MATCHING_CANCEL() { heard.push_back("EVENT_UI_BUTTON_MATCHING_CANCEL"); }
    void EVENT_TUTORIAL_ENTER_STAGE() { heard.push_back("EVENT_TUTORIAL_ENTER_STAGE"); }
    void EVENT_UI_SHOW_NOTI(int noti, int /*position*/) { notices.push_back(noti); }
    bool Heard(const std::string& name) const
    {
        for (const std::string& h : heard)
            if (h == name)
                return true;
        return false;
    }

protected:
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
};

class DialogTest : public RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        MyGlobals::TutorialStep = 10; // past the tutorial: the chosen stage counts
        PrefsMgr::UseStore(nullptr);
        audio::AudioOptions options;
        options.backend = audio::AudioOptions::Backend::Silent;
        options.assetRoots = {ZORVO_BUILD_ASSETS};
        audio = std::make_unique<audio::AudioSystem>(options);
        data = SceneObject::Create("NetData")->AddComponent<ZorvoNetData>();
        SaveServerTables(*data, LoadServerFixtures(ZORVO_TEST_ASSETS "/fixtures/server", nullptr));
        data->profile.name = "Ana";
        data->profile.star(1234);
        data->profileRival.name = "Bo";
        data->profileRival.star(777);
        data->STAGE_INFO().SetSelectedStageID(10001);
        lane = SceneObject::Create("LaneMaster")->AddComponent<ZorvoLaneMaster>();
        lane->GetSceneObject().SetActive(false);
        ZorvoLaneMaster::Static = lane;
        lane->SetGameMode(ZorvoLaneMaster::Mode::PVP);
        ear = SceneObject::Create("Ear")->AddComponent<DialogEar>();
        dialogs = GameDialogCanvas::Build();
        lobby = SceneObject::Create("LobbyMgr")->AddComponent<LobbyMgr>();
        Raise("EVENT_NET_ENTER_LOBBY");
        Step();
        ToPlay();
    }
    // The lobby stands in a game (the dialogs closed): a request for the matching or the result state
    // takes effect at once.
    void ToPlay()
    {
        Raise("EVENT_UI_STATE", {kUiPlay});
        for (int i = 0; i < 200 && LobbyMgr::GetLobbyState() != LobbyMgr::State::PLAY; ++i)
            Step();
        Step();
    }
    void TearDown() override
    {
        RuntimeTest::TearDown();
        MyGlobals::TutorialStep = 0;
        ZorvoLaneMaster::Static = nullptr;
        LobbyMgr::LobbyState = LobbyMgr::State::MAIN;
        audio.reset();
    }
    void Raise(std::string_view name, const ValueList& args = {}) { WyEventListener::Broadcast(name, args); }
    // Seconds of 0.02 s frames.
    void Run(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }
    SceneObject& Canvas() const { return dialogs->GetSceneObject(); }
    bool Shown(const std::string& path) const
    {
        const SceneObject* o = Canvas().Find(path);
        return o && o->ActiveInHierarchy();
    }
    std::string Said(const std::string& path) const
    {
        const SceneObject* o = Canvas().Find(path);
        const ui::Text* t = o ? o->GetComponent<ui::Text>() : nullptr;
        return t ? t->GetText() : "<none>";
    }

    std::unique_ptr<audio::AudioSystem> audio;
    ZorvoNetData* data = nullptr;
    ZorvoLaneMaster* lane = nullptr;
    DialogEar* ear = nullptr;
    GameDialogCanvas* dialogs = nullptr;
    LobbyMgr* lobby = nullptr;
};
} // namespace zorvo::test
