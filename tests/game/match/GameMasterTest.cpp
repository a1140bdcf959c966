// The game master: lobby and server events to modes, the alley load with its progress, the game
// and its end, the one-shot lobby suppression and the death match's next game.

#include "engine/core/Runtime.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShareObject.h"
#include "game/data/ZorvoNetData.h"
#include "game/host/GameHost.h"
#include "game/lane/ZorvoLaneInfo.h"
#include "game/match/AlleyLook.h"
#include "game/match/MatchLobby.h"
#include "game/match/ZorvoGameMaster.h"
#include "game/match/ZorvoLaneMaster.h"
#include "tests/game/match/MatchRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zorvo
{
namespace
{
using GS = ZorvoGameMaster::State;
using LM = ZorvoLaneMaster;

// Each test builds a host and a lobby of its own. The event bus and the shared-object registry are
// reached through static calls, so they are cleared before the build and again after the host
// goes. Otherwise one test's listeners and keys would reach the next.
class GameMaster : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WyEventListener::ClearAll();
        WyShareObject::Clear();
        host = std::make_unique<GameHost>();
        master = MatchLobby::Build();
        lane = master->arrayGM[0].Get();
        MyGlobals::TutorialStep = 2;
        ZorvoNetData::STAGE_INFO().SetSelectedStageID(10001);
        // The first frame runs before the recorder exists, so nothing raised during start-up is in
        // its entries. The load test relies on this when it takes the front entry as the load's
        // own first event.
        Step(1);
        recorder = test::MatchRecorder::Make();
    }
    void TearDown() override
    {
        host.reset();
        // TutorialStep is static and outlives the host, so the value set in SetUp is put back
        // here.
        MyGlobals::TutorialStep = 0;
        WyEventListener::ClearAll();
        WyShareObject::Clear();
    }
    void Step(int n = 1) { host->RunFrames(n, 1.0 / 60.0); }
    // The state is tested before each frame, so a master already in the wanted state passes
    // without a step. The default limit of 600 frames is 10 s of game time.
    bool RunUntil(GS state, int limit = 600)
    {
        for (int i = 0; i < limit && master->GetState() != state; ++i)
            Step(1);
        return master->GetState() == state;
    }
    static void Raise(const char* name, const ValueList& args = {})
    {
        WyEventListener::Broadcast(name, args);
    }

    std::unique_ptr<GameHost> host;
    ZorvoGameMaster* master = nullptr;
    LM* lane = nullptr;
    test::MatchRecorder* recorder = nullptr;
};

TEST_F(GameMaster, StartsIdleSharedUnderItsKey)
{
    EXPECT_TRUE(ZorvoGameMaster::IsStarted);
    EXPECT_EQ(master->GetState(), GS::IDLE);
    EXPECT_EQ(WyShareObject::Get<ZorvoGameMaster>("GAME_MASTER"), master);
    EXPECT_EQ(master->laneActive.Get(), lane);
}

TEST_F(GameMaster, LobbyAndServerEventsChooseTheModeAndWhetherToLoad)
{
    struct Case
    {
        const char* event;
        ValueList args;
        LM::Mode mode;
        // Whether the event by itself takes the master to LOAD. The lane goes to PREFARE_GAME in
        // every case.
        bool loads;
    };
    const std::vector<Case> cases = {
        {"EVENT_UI_BUTTON_PLAY_TRANINING", {}, LM::Mode::TRAIN, true},
        {"EVENT_UI_BUTTON_PLAY_PVAI", {}, LM::Mode::SINGLE, true},
        {"EVENT_TUTORIAL_ENTER_MATCH", {}, LM::Mode::TUTORIAL, false},
        {"EVENT_NET_LOAD_GAME_SCENE", {}, LM::Mode::PVP, true},
        {"EVENT_NET_LOAD_GAME_MODE", {static_cast<int>(LM::Mode::STRIKE)}, LM::Mode::STRIKE, true},
        {"EVENT_NET_LOAD_SPARE_MODE", {}, LM::Mode::SPARE, true},
    };
    for (const auto& c : cases)
    {
        // Each case starts from rest. The row before the tutorial's leaves the master in LOAD,
        // which would make its "does not load" check fail if the state were not put back.
        lane->EVENT_FORCE_GAME_END();
        master->SetNextState(GS::IDLE);
        Raise(c.event, c.args);
        EXPECT_EQ(lane->modeGame, c.mode) << c.event;
        EXPECT_EQ(lane->GetState(), LM::State::PREFARE_GAME) << c.event;
        EXPECT_EQ(master->GetState() == GS::LOAD, c.loads) << c.event;
    }
    // The count covers the whole loop, so the six events together opened the match screen just
    // once.
    EXPECT_EQ(recorder->Count("EVENT_UI_STATE", std::to_string(ZorvoGameMaster::kUiMatch)), 1);
    master->SetNextState(GS::IDLE);
    // The tutorial loads in two steps: entering the match prepares the lane, and entering the
    // stage starts the load.
    Raise("EVENT_TUTORIAL_ENTER_STAGE");
    EXPECT_EQ(master->GetState(), GS::LOAD);
    Raise("EVENT_UI_BUTTON_CHANNEL");
    EXPECT_EQ(master->GetState(), GS::CHANNEL);
    EXPECT_EQ(recorder->Count("EVENT_UI_STATE", std::to_string(ZorvoGameMaster::kUiChannel)), 1);
}

TEST_F(GameMaster, LoadingShowsProgressUpToOneThenTheGameStartsOnTheAlley)
{
    Raise("EVENT_UI_BUTTON_PLAY_TRANINING");
    ASSERT_TRUE(RunUntil(GS::ON_GAME));
    ASSERT_GE(recorder->Count("EVENT_LOADING_PROGRESS"), 2);
    EXPECT_EQ(recorder->entries.front().name, "EVENT_UI_STATE");
    EXPECT_EQ(recorder->entries.front().args, std::to_string(ZorvoGameMaster::kUiLoad));
    // Starting below zero lets a first progress of 0 pass. Equal steps are accepted too, so
    // progress may pause but must not go back, and the last value must be 1.
    float last = -1.0f;
    for (const auto& e : recorder->entries)
        if (e.name == "EVENT_LOADING_PROGRESS")
        {
            EXPECT_GE(std::stof(e.args), last);
            last = std::stof(e.args);
        }
    EXPECT_FLOAT_EQ(last, 1.0f);
    EXPECT_GE(recorder->TimeOf("EVENT_LOAD_CLUB_DONE"), 2.0f) << "two 1 s waits around the load";
    EXPECT_EQ(recorder->Count("EVENT_UI_STATE", std::to_string(ZorvoGameMaster::kUiPlay)), 1);
    EXPECT_EQ(master->m_strLoadedSceneName, "alley_01");
    EXPECT_NE(Runtime::Current().GetScene("alley_01"), nullptr);
    EXPECT_TRUE(lane->IsActive());
    ASSERT_NE(lane->laneRoot.Get(), nullptr);
    EXPECT_EQ(lane->GetState(), LM::State::PREFARE_FRAME);
}

TEST_F(GameMaster, GoingIdleDuringTheLoadIsOverriddenAndTheGameStillStarts)
{
    Raise("EVENT_UI_BUTTON_PLAY_TRANINING");
    // Ten frames are a sixth of a second, so the idle request falls inside the first one-second
    // wait of the load.
    Step(10);
    Raise("EVENT_GOTO_IDLE");
    ASSERT_TRUE(RunUntil(GS::ON_GAME, 300));
    EXPECT_EQ(recorder->Count("EVENT_LOAD_CLUB_DONE"), 1);
}

TEST_F(GameMaster, LeavingTheGameUnloadsTheAlleyAndTheLobbyComesBackOnceSuppressed)
{
    Raise("EVENT_UI_BUTTON_PLAY_TRANINING");
    ASSERT_TRUE(RunUntil(GS::ON_GAME));
    // The lobby shows so far are counted before leaving, so the checks below measure only what
    // leaving the game adds.
    const int mains = recorder->Count("EVENT_UI_STATE", "0");
    Raise("EVENT_GOTO_IDLE_WITHOUT_LOBBY_MAIN");
    ASSERT_TRUE(RunUntil(GS::IDLE));
    Step(3);
    EXPECT_EQ(Runtime::Current().GetScene("alley_01"), nullptr);
    EXPECT_FALSE(lane->IsActive());
    EXPECT_EQ(lane->GetState(), LM::State::IDLE);
    EXPECT_EQ(recorder->Count("EVENT_UI_STATE", "0"), mains) << "the lobby screen is passed over once";
    // The master is sent to another state first, so that going idle is a real change. This time
    // the lobby screen must appear, which shows that the suppression was used up by the first
    // return.
    Raise("EVENT_UI_BUTTON_CHANNEL");
    Step(1);
    Raise("EVENT_GOTO_IDLE");
    Step(2);
    EXPECT_EQ(recorder->Count("EVENT_UI_STATE", "0"), mains + 1) << "and only once";
}

TEST_F(GameMaster, ADeathMatchKeepsTheLanePreparedForTheNextGame)
{
    Raise("EVENT_NET_LOAD_GAME_SCENE");
    ASSERT_TRUE(RunUntil(GS::ON_GAME));
    EXPECT_EQ(lane->frameTotal,
              static_cast<int>(ZorvoNetData::STAGE_INFO().GetStageInfo(10001, eALLEY_DATA::FRAME).AsInt()))
        << "networked games take the stage's frames";
    lane->IsDeathMatchMode = true;
    Raise("EVENT_NET_LOAD_DEATH_MATCH_SCENE");
    // Twenty frames are a third of a second, still within the load's waits, so the lane is looked
    // at while the next game is being loaded.
    Step(20);
    EXPECT_TRUE(lane->IsActive());
    EXPECT_EQ(lane->modeGame, LM::Mode::PVP);
    // RunUntil would return at once if the master had never left ON_GAME. The second load-done
    // event below is what proves that the alley was loaded again.
    ASSERT_TRUE(RunUntil(GS::ON_GAME));
    EXPECT_EQ(recorder->Count("EVENT_LOAD_CLUB_DONE"), 2);
}

TEST_F(GameMaster, EveryStageSceneIsPackagedWithALookOfItsOwn)
{
    std::vector<std::string> names;
    for (const auto& row : ZorvoNetData::STAGE_INFO().m_arrStageData)
        names.push_back(row.scene);
    ASSERT_GE(names.size(), 10u);
    // Each name is compared with the earlier ones, so a pair is checked once: ten rows give 45
    // pairs. Rows may share a scene, and equal names are skipped because they ask for the same
    // look.
    for (size_t i = 0; i < names.size(); ++i)
    {
        EXPECT_TRUE(Runtime::Current().HasSceneBuilder(names[i])) << names[i];
        for (size_t j = 0; j < i; ++j)
            if (names[i] != names[j])
            {
                EXPECT_NE(AlleyLook::For(names[i]).wall, AlleyLook::For(names[j]).wall)
                    << names[i] << " " << names[j];
            }
    }
}

// A packaged name comes back unchanged and any other name tried here becomes alley_01, so text
// that names no packaged scene does not reach the loader as it stands.
TEST_F(GameMaster, OnlyPackagedSceneNamesAreLoaded)
{
    EXPECT_EQ(ZorvoGameMaster::CheckedSceneName("alley_03"), "alley_03");
    EXPECT_EQ(ZorvoGameMaster::CheckedSceneName("../../etc/passwd"), "alley_01");
    EXPECT_EQ(ZorvoGameMaster::CheckedSceneName(""), "alley_01");
}
} // namespace
} // namespace zorvo
