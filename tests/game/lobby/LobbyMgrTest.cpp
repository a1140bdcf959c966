// The lobby's screen state machine on a frame stepper: what each state shows and raises, its waits,
// how requests collapse or replace one another, and the challenge canvases it keeps or releases.

#include "game/lobby/LobbyMgr.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIAnimation.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/core/ui/CanvasBGMgr.h"
#include "game/core/ui/ScreenKit.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/core/ui/appear/UIAppearCtrl_Lobby.h"
#include "game/data/ServerFixtures.h"
#include "game/data/ZorvoNetData.h"
#include "game/host/HostTemplates.h"
#include "game/ingame_ui/EventModeScreens.h"
#include "game/ingame_ui/SpareModeMgr.h"
#include "game/ingame_ui/StrikeModeMgr.h"
#include "game/ingame_ui/ZorvoUIDialogGameResult.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/shell/BackButtonMgr.h"
#include "game/shell/ZorvoUIDialogBase.h"
#include "tests/support/RuntimeFixture.h"

#include <string>
#include <vector>

namespace zorvo::test
{
// What the lobby raises, by name (with the argument that tells the cases apart).
class LobbyMgrEar : public Component
{
    ZORVO_CLASS(LobbyMgrEar, Component)
public:
    std::vector<std::string> heard;
    void EVENT_UI_DIALOG_ACTIVATE(ZorvoUIDialogBase::Type t)
    {
        // The type goes into the entry by its enum name, so a case can tell which dialog was asked
        // for, such as "DIALOG GAME_RESULT" from "DIALOG TRAIN_RESULT".
        heard.push_back("DIALOG " + std::string(EnumName(t)));
    }
    // The type is dropped here, so closing any dialog leaves the same "DIALOG OFF" entry.
    void EVENT_UI_DIALOG_DEACTIVATE(ZorvoUIDialogBase::Type) { heard.push_back("DIALOG OFF"); }
    void EVENT_UI_ACTIVATE_BACKGROUND(eBACKGROUND b, float)
    {
        heard.push_back("BG " + std::string(EnumName(b)));
    }
    void EVENT_UI_CHANNEL_STATE_ENTERED() { heard.push_back("CHANNEL ENTERED"); }
    void EVENT_STRIKE_MODE_LOAD_DONE() { heard.push_back("STRIKE LOAD DONE"); }
    void EVENT_SPARE_MODE_LOAD_DONE() { heard.push_back("SPARE LOAD DONE"); }
    void EVENT_LOADING_PROGRESS_FULL() { heard.push_back("LOADING FULL"); }
    void EVENT_TUTORIAL_ENTER_MATCH() { heard.push_back("TUTORIAL MATCH"); }
    void EVENT_UI_PREVENT_INPUT(bool on) { heard.push_back(on ? "PREVENT ON" : "PREVENT OFF"); }
    // Hands the list over and leaves it empty, so the next check sees only what was raised since.
    // Cases also call it just to drop events they don't test.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }
    // Searches without emptying the list, so a Take() after it still returns everything.
    bool Heard(const std::string& what) const
    {
        return std::find(heard.begin(), heard.end(), what) != heard.end();
    }

protected:
    // Listens by the "EVENT_" prefix, so a new handler needs a name that starts that way and a
    // ZORVO_HANDLER entry in the class info below.
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
};
// clang-format off
ZORVO_CLASS_INFO(LobbyMgrEar,
    ZORVO_HANDLER(EVENT_UI_DIALOG_ACTIVATE)
    ZORVO_HANDLER(EVENT_UI_DIALOG_DEACTIVATE)
    ZORVO_HANDLER(EVENT_UI_ACTIVATE_BACKGROUND)
    ZORVO_HANDLER(EVENT_UI_CHANNEL_STATE_ENTERED)
    ZORVO_HANDLER(EVENT_STRIKE_MODE_LOAD_DONE)
    ZORVO_HANDLER(EVENT_SPARE_MODE_LOAD_DONE)
    ZORVO_HANDLER(EVENT_LOADING_PROGRESS_FULL)
    ZORVO_HANDLER(EVENT_TUTORIAL_ENTER_MATCH)
    ZORVO_HANDLER(EVENT_UI_PREVENT_INPUT))
// clang-format on

namespace
{
using S = LobbyMgr::State;
using Strings = std::vector<std::string>;

// Gives each case a lobby of its own on a fresh set of objects: the server tables, an inactive
// lane that supplies the game mode, an ear for the raised events and a canvas with the blocks.
// Cases raise a state request, step the clock and compare state, visible blocks and heard events.
class LobbyMgrTest : public RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        HostTemplates::Register(*runtime);
        PrefsMgr::UseStore(nullptr);
        MyGlobals::TutorialStep = 10;
        // The statics outlive a lobby; each case starts from the values of a new run.
        LobbyMgr::IsTransitioning = false;
        LobbyMgr::LobbyState = S::MAIN;
        LobbyMgr::MenuState = 0;
        LobbyMgr::m_bIsMain = false;
        // Zero is neither of the values the cases expect later (2 at home, 1 in play), so those
        // checks show that the lobby wrote them.
        LobbyMgr::VSyncCount = 0;
        data = SceneObject::Create("NetData")->AddComponent<ZorvoNetData>();
        SaveServerTables(*data, LoadServerFixtures(ZORVO_TEST_ASSETS "/fixtures/server", nullptr));
        lane = SceneObject::Create("LaneMaster")->AddComponent<ZorvoLaneMaster>();
        lane->GetSceneObject().SetActive(false);
        // The static is set by hand here and cleared again in TearDown, so that it doesn't go on
        // pointing at this case's lane.
        ZorvoLaneMaster::Static = lane;
        lane->SetGameMode(ZorvoLaneMaster::Mode::PVP);
        // The ear comes before the lobby, so it also hears what the lobby raises from its very
        // start.
        ear = SceneObject::Create("Ear")->AddComponent<LobbyMgrEar>();
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<ui::Canvas>();
        // Comes last because the blocks are hung on the canvas and the lobby wakes inside this
        // call, when the statics, the data and the lane must already be in place.
        Make();
    }
    void TearDown() override
    {
        // The base is torn down first and the statics put back after it, so nothing that runs
        // during the teardown can leave them changed for the next case.
        RuntimeTest::TearDown();
        MyGlobals::TutorialStep = 0;
        ZorvoLaneMaster::Static = nullptr;
        ZorvoUIDialogGameResult::IsActivate = false;
        SpareModeMgr::Loading = false;
    }
    // Builds one screen block as a child of the canvas; Shown() finds it again by this name. The
    // home needs its own controller type, the others take the default.
    template <class Ctrl = UIAppearCtrl> Ctrl* Block(const char* name)
    {
        SceneObject* o = kit::Widget(*canvas, name, kit::Place::Fill());
        ui::AddAppearClips(*o->AddComponent<ui::UIAnimation>(), 0.25f);
        auto* c = o->AddComponent<Ctrl>();
        // Equal to the length of the clips above. A case that expects a block to have gone
        // therefore runs well past 0.25 s first.
        c->m_fDelayDeactive = 0.25f;
        return c;
    }
    // A lobby with every block, the loading screen and counting canvas templates.
    void Make()
    {
        SceneObject* holder = SceneObject::Create("LobbyMgr");
        // The holder stays off while its fields are filled and goes on at the end, so the lobby
        // wakes with every block and template already set.
        holder->SetActive(false);
        mgr = holder->AddComponent<LobbyMgr>();
        mgr->m_scriptMain = Block<UIAppearCtrl_Lobby>("Home");
        // Off from the start, so that the home can be seen only once the lobby has shown it.
        mgr->m_scriptMain.Get()->GetSceneObject().SetActive(false);
        mgr->m_scriptTitle = Block("Title");
        mgr->m_scriptMenu = Block("Menu");
        mgr->m_scriptChannel = Block("Channel");
        mgr->m_scriptPlay = Block("Play");
        load = SceneObject::Create("Loading");
        mgr->m_objLoad = load;
        // Counts its calls, which is how a case tells a kept canvas (the count stays) from a newly
        // made one (the count goes up).
        mgr->m_strikeTemplate = [this](SceneObject* parent)
        {
            ++strikeMade;
            return EventModeScreens::BuildStrike(parent);
        };
        mgr->m_spareTemplate = [this](SceneObject* parent)
        {
            ++spareMade;
            return EventModeScreens::BuildSpare(parent);
        };
        holder->SetActive(true);
    }
    // Only raises the event with the state as an int; the state itself changes in later steps, so
    // a case steps the clock before it looks.
    void Request(S s) { WyEventListener::Broadcast("EVENT_UI_STATE", {static_cast<int>(s)}); }
    // Turns seconds into steps of 0.02 s. The added half rounds to the nearest step: 1.04 s gives
    // 52.5, cut to 52, where a quotient a hair below 52 would otherwise be cut to 51.
    void Run(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }
    // The lobby room entered and the home shown.
    void Home()
    {
        WyEventListener::Broadcast("EVENT_NET_ENTER_LOBBY");
        Step(2);
        ASSERT_TRUE(LobbyMgr::m_bIsMain);
        // Drops the home's own events, so a case starts with an empty list.
        ear->Take();
    }
    // From the home to a state whose entry needs no wait.
    void Reach(S s)
    {
        Request(s);
        // 52 steps, just over the 1 s that leaving the home takes.
        Run(1.04f);
        ASSERT_EQ(LobbyMgr::GetLobbyState(), s);
    }
    bool Shown(const char* block) const
    {
        // A block that doesn't exist counts as not shown, so a misspelt name would let an
        // EXPECT_FALSE pass. An inactive parent hides the block as well.
        const SceneObject* o = canvas->FindChild(block);
        return o && o->ActiveInHierarchy();
    }

    ZorvoNetData* data = nullptr;
    ZorvoLaneMaster* lane = nullptr;
    LobbyMgrEar* ear = nullptr;
    SceneObject* canvas = nullptr;
    SceneObject* load = nullptr;
    // Make() overwrites this when a case builds a second lobby.
    LobbyMgr* mgr = nullptr;
    int strikeMade = 0, spareMade = 0;
};

TEST_F(LobbyMgrTest, TheHomeWaitsForTheLobbyRoomAndAnOpenResultThenActsOnTheLastRequest)
{
    Step(3);
    EXPECT_EQ(LobbyMgr::GetLobbyState(), S::MAIN);
    EXPECT_EQ(LobbyMgr::VSyncCount, 2);
    EXPECT_TRUE(LobbyMgr::IsTransitioning) << "menu clicks wait";
    EXPECT_FALSE(LobbyMgr::m_bIsMain);
    EXPECT_FALSE(Shown("Home"));
    EXPECT_FALSE(Shown("Title"));

    // A result still on screen holds the home back even in the lobby room.
    ZorvoUIDialogGameResult::IsActivate = true;
    WyEventListener::Broadcast("EVENT_NET_ENTER_LOBBY");
    // This request is made while the home is held back; it must be kept, not lost, until the home
    // can show.
    Request(S::CHANNEL);
    Run(2.0f);
    EXPECT_FALSE(Shown("Home"));
    EXPECT_EQ(BackButtonMgr::Instance().screen.lobbyState(), static_cast<int>(S::RESULT))
        << "the back key stays with the result";
    EXPECT_TRUE(ear->heard.empty());

    // Closed: the home shows, and the request made meanwhile takes it away again at once.
    ZorvoUIDialogGameResult::IsActivate = false;
    Step();
    EXPECT_TRUE(Shown("Home"));
    EXPECT_TRUE(Shown("Title"));
    // Only the home's background so far: the stages raise theirs once the home's exit wait is
    // over.
    EXPECT_EQ(ear->Take(), Strings({"BG HOME"}));
    EXPECT_FALSE(LobbyMgr::m_bIsMain) << "left in the same frame";
    EXPECT_TRUE(LobbyMgr::IsTransitioning);
    Run(1.0f);
    EXPECT_EQ(LobbyMgr::GetLobbyState(), S::CHANNEL);
    EXPECT_FALSE(Shown("Home"));
    EXPECT_TRUE(Shown("Channel"));
    EXPECT_TRUE(Shown("Title")) << "the title bar stays from home to the stages";
    EXPECT_FALSE(LobbyMgr::IsTransitioning);
    EXPECT_EQ(ear->Take(), Strings({"BG MATCH", "CHANNEL ENTERED"}));
}

TEST_F(LobbyMgrTest, ALoadingScreenLeftOnIsCompletedBeforeTheHomeShows)
{
    // Switched on after SetUp has built the lobby. With it on, two steps no longer bring up the
    // home as they do in Home(); the completion is raised first and the home follows within the
    // next half second.
    load->SetActive(true);
    WyEventListener::Broadcast("EVENT_NET_ENTER_LOBBY");
    Step(2);
    EXPECT_EQ(ear->Take(), Strings({"LOADING FULL"}));
    EXPECT_FALSE(Shown("Home"));
    Run(0.5f);
    EXPECT_TRUE(Shown("Home"));
    EXPECT_TRUE(LobbyMgr::m_bIsMain);
    EXPECT_FALSE(LobbyMgr::IsTransitioning);
}

TEST_F(LobbyMgrTest, TwoRequestsInOneFrameOnlyTheLastIsActedOn)
{
    Home();
    Request(S::CHANNEL);
    Request(S::MATCH);
    Run(1.04f);
    EXPECT_EQ(LobbyMgr::GetLobbyState(), S::MATCH);
    // CHANNEL and MATCH both raise "BG MATCH", so the missing "CHANNEL ENTERED" is what shows that
    // CHANNEL was skipped.
    EXPECT_FALSE(ear->Heard("CHANNEL ENTERED"));
    EXPECT_EQ(ear->Take(), Strings({"DIALOG MATCHING", "BG MATCH"}));

    // Asking for the running state again changes nothing.
    Request(S::MATCH);
    Run(1.0f);
    EXPECT_TRUE(ear->heard.empty());
}

TEST_F(LobbyMgrTest, ARequestDuringAnExitWaitDecidesWhatFollows)
{
    Home();
    // Home's 1 s exit: PLAY replaces CHANNEL before the wait ends.
    Request(S::CHANNEL);
    Run(0.5f);
    Request(S::PLAY);
    // 25 and 23 steps make 0.96 s since the first request, just short of the wait. Five more make
    // 1.06 s, so the second request has not restarted the wait, or PLAY would come only after 1.5
    // s.
    Run(0.46f);
    EXPECT_EQ(LobbyMgr::GetLobbyState(), S::MAIN) << "still in the exit wait";
    Run(0.1f);
    EXPECT_EQ(LobbyMgr::GetLobbyState(), S::PLAY);
    EXPECT_EQ(LobbyMgr::VSyncCount, 1);
    EXPECT_FALSE(ear->Heard("CHANNEL ENTERED"));

    // The matching exit: the dialog closes after 0.5 s, and the same state asked again is entered anew.
    Request(S::MATCH);
    Step();
    ear->Take();
    // Starts the exit of MATCH. The checks then fall at 0.4 s and 0.52 s, on either side of its
    // 0.5 s wait.
    Request(S::LOAD);
    Run(0.2f);
    // Unlike the repeated request in the case before, this one finds MATCH already on its way out,
    // so it isn't ignored: the dialog closes and opens again.
    Request(S::MATCH);
    Run(0.2f);
    EXPECT_TRUE(ear->heard.empty());
    Run(0.12f);
    EXPECT_EQ(ear->Take(), Strings({"DIALOG OFF", "DIALOG MATCHING", "BG MATCH"})) << "MATCH entered again";
    EXPECT_EQ(LobbyMgr::GetLobbyState(), S::MATCH);
}

TEST_F(LobbyMgrTest, AResultLeftEarlyStillQueuesItsDialog)
{
    Home();
    // Each round ends at the home, where the next one has to begin.
    for (const auto mode : {ZorvoLaneMaster::Mode::PVP, ZorvoLaneMaster::Mode::TRAIN})
    {
        lane->SetGameMode(mode);
        Reach(S::PLAY);
        Request(S::RESULT);
        Step();
        EXPECT_EQ(LobbyMgr::GetLobbyState(), S::RESULT);
        EXPECT_TRUE(LobbyMgr::IsResultState());
        ear->Take();
        Run(0.2f);
        Request(S::MAIN);
        // 1, 10 and 38 steps make 0.98 s since RESULT was requested; three more pass the full
        // second. The request for MAIN at 0.22 s neither drops the dialog nor brings it forward.
        Run(0.76f);
        EXPECT_TRUE(ear->heard.empty()) << "a second before the dialog";
        Run(0.06f);
        EXPECT_EQ(ear->Take(), Strings({mode == ZorvoLaneMaster::Mode::TRAIN ? "DIALOG TRAIN_RESULT"
                                                                             : "DIALOG GAME_RESULT",
                                        "BG RESULT"}));
        // Now about 1.94 s after RESULT was requested. An exit wait counted from the MAIN request
        // at 0.22 s would be over by 1.22 s, so it starts only after the dialog.
        Run(0.9f);
        EXPECT_EQ(LobbyMgr::GetLobbyState(), S::RESULT) << "its own exit wait";
        Run(0.14f);
        EXPECT_EQ(LobbyMgr::GetLobbyState(), S::MAIN);
        EXPECT_TRUE(LobbyMgr::m_bIsMain);
    }
}

TEST_F(LobbyMgrTest, ChallengeCanvasesAreKeptThroughAGameAndARetryAndReleasedOnTheWayToTheStages)
{
    Home();
    for (const bool strike : {true, false})
    {
        SCOPED_TRACE(strike ? "strike" : "spare");
        const S own = strike ? S::STRIKE : S::SPARE;
        // A reference, so that each check below reads the current count.
        const int& made = strike ? strikeMade : spareMade;
        // Reads the lobby's handle anew at each call, as the canvas may have been released or
        // replaced since the last one. The casts give both branches one type.
        const auto canvasOf = [&]() -> SceneObject*
        {
            Component* c = strike ? static_cast<Component*>(mgr->m_scriptStrikeModeMgr.Get())
                                  : static_cast<Component*>(mgr->m_scriptSpareModeMgr.Get());
            return c ? &c->GetSceneObject() : nullptr;
        };
        Reach(own);
        EXPECT_FALSE(Shown("Title")) << "the challenge hides the title bar";
        ASSERT_NE(canvasOf(), nullptr);
        EXPECT_EQ(made, 1);
        EXPECT_TRUE(canvasOf()->Find("Root/WaitingRoom")->ActiveInHierarchy());
        // A handle reads as null once its object is destroyed, so it can be tested after the
        // release below, where a plain pointer would dangle.
        Handle<SceneObject> first(canvasOf());

        // Entering the game: the waiting room stays until the game loads.
        Request(S::MATCH);
        Step();
        EXPECT_EQ(LobbyMgr::GetLobbyState(), own) << "MATCH is the challenge's own";
        // Only the spare challenge sets this flag; it stays up until PLAY is entered.
        EXPECT_EQ(SpareModeMgr::Loading, !strike);
        ear->Take();
        Request(S::LOAD);
        Step();
        EXPECT_EQ(ear->Take(), Strings({strike ? "STRIKE LOAD DONE" : "SPARE LOAD DONE"}));
        // With the step above this makes 0.34 s: the load-done event comes in the first step, the
        // change to LOAD some time later.
        Run(0.32f);
        EXPECT_EQ(LobbyMgr::GetLobbyState(), S::LOAD);

        // The game, its result and a retry: the same canvas.
        Request(S::PLAY);
        Step();
        EXPECT_FALSE(SpareModeMgr::Loading) << "the game has loaded";
        Request(strike ? S::STRIKE_RESULT : S::SPARE_RESULT);
        Step();
        EXPECT_TRUE(LobbyMgr::IsResultState());
        Request(own);
        Run(1.04f);
        EXPECT_EQ(LobbyMgr::GetLobbyState(), own);
        EXPECT_EQ(canvasOf(), first.Get());
        EXPECT_EQ(made, 1);

        // Home without a game: at once, no load-done, the canvas stays.
        ear->Take();
        // No MATCH was requested on this visit, so the challenge is left within one step and
        // without the load-done event that the way into a game raises.
        Request(S::MAIN);
        Step();
        EXPECT_EQ(LobbyMgr::GetLobbyState(), S::MAIN);
        EXPECT_FALSE(ear->Heard(strike ? "STRIKE LOAD DONE" : "SPARE LOAD DONE"));
        EXPECT_NE(first.Get(), nullptr);
        Reach(own);
        EXPECT_EQ(canvasOf(), first.Get());

        // To the stages: released; the next visit makes a new one.
        Request(S::CHANNEL);
        // The second step leaves time for the destroyed canvas to go, after which the handle reads
        // null.
        Step(2);
        EXPECT_EQ(first.Get(), nullptr);
        EXPECT_EQ(LobbyMgr::GetLobbyState(), S::CHANNEL);
        Request(S::MAIN);
        // Lets the stages' exit finish, so that Reach() starts from the home.
        Run(0.56f);
        Reach(own);
        EXPECT_EQ(made, 2);
        Request(S::MAIN);
        Step(2);
    }
}

TEST_F(LobbyMgrTest, TheTutorialEntryWaitsForTheHomeThenStartsItsMatch)
{
    // Raised before the lobby room is entered, so the request has to be remembered until the home
    // shows.
    WyEventListener::Broadcast("EVENT_TUTORIAL_ENTER");
    Run(2.0f);
    EXPECT_TRUE(ear->heard.empty()) << "the home has not shown";
    WyEventListener::Broadcast("EVENT_NET_ENTER_LOBBY");
    Step();
    ear->Take();
    // The second counts from the step that showed the home: 49 steps are 0.98 s, and two more make
    // 1.02 s.
    Run(0.98f);
    EXPECT_TRUE(ear->heard.empty());
    Run(0.04f);
    EXPECT_EQ(ear->Take(), Strings({"TUTORIAL MATCH"}));
    EXPECT_FALSE(LobbyMgr::m_bIsMain);
    EXPECT_FALSE(LobbyMgr::LobbyAppearDone());
    Run(1.0f);
    EXPECT_EQ(ear->Take(), Strings({"PREVENT OFF"}));

    // Entered while the home shows: menu clicks wait until the input is given back.
    EXPECT_FALSE(LobbyMgr::IsTransitioning);
    // Set by hand, since starting the tutorial match has just cleared it.
    LobbyMgr::m_bIsMain = true;
    WyEventListener::Broadcast("EVENT_TUTORIAL_ENTER");
    // Checked without a step in between: the flag goes up while the event is being handled, so no
    // click can slip in before the next frame.
    EXPECT_TRUE(LobbyMgr::IsTransitioning);
    Run(1.02f);
    EXPECT_EQ(ear->Take(), Strings({"TUTORIAL MATCH"}));
    EXPECT_TRUE(LobbyMgr::IsTransitioning);
    Run(1.0f);
    EXPECT_EQ(ear->Take(), Strings({"PREVENT OFF"}));
    EXPECT_FALSE(LobbyMgr::IsTransitioning);
}

TEST_F(LobbyMgrTest, TheStaticsOutliveTheLobbyAndANewOneResetsOnlyTheAppearFlag)
{
    Home();
    // This and the appear flag get values other than their defaults, so that a reset and a
    // survival can be told apart.
    LobbyMgr::MenuState = LobbyMgr::kMenuHome;
    LobbyMgr::SetLobbyAppearDone(true);
    SceneObject::Destroy(&mgr->GetSceneObject());
    Step();
    EXPECT_EQ(LobbyMgr::Current(), nullptr);
    EXPECT_TRUE(LobbyMgr::m_bIsMain);
    EXPECT_EQ(LobbyMgr::MenuState, LobbyMgr::kMenuHome);
    // The first lobby's blocks hang on the canvas, not on the lobby, so they are still there
    // beside the new set; the checks below look at the statics only.
    Make();
    EXPECT_EQ(LobbyMgr::Current(), mgr);
    EXPECT_FALSE(LobbyMgr::LobbyAppearDone());
    EXPECT_EQ(LobbyMgr::MenuState, LobbyMgr::kMenuHome);
    // The back button reads the menu state through the new lobby and must find the value that was
    // kept.
    EXPECT_EQ(BackButtonMgr::Instance().screen.menuState(), LobbyMgr::kMenuHome);
}
} // namespace
} // namespace zorvo::test
