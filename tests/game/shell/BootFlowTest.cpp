// The scene changes and the title's loading bar on a bare runtime: the fade and its real-time
// clock, the way back to the title, the logo's leaving and locale, and the gates that let the lobby in.

#include "engine/core/Runtime.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/services/AnalyticsMgr.h"
#include "game/shell/SceneMgr.h"
#include "game/shell/TitleLoadingMgr.h"
#include "game/shell/TitleSceneMgr.h"
#include "game/shell/Transition.h"
#include "game/shell/ZorvoApplication.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zorvo
{
namespace
{
// Records the order of the events of the way back to the title.
class TitleEvents : public Component
{
    ZORVO_CLASS(TitleEvents, Component)

public:
    // Points at the test's own vector. It must be set before the first event, since the handlers
    // write through it without a check, and the vector must outlive the listening.
    std::vector<std::string>* log = nullptr;
    void EVENT_ON_ENTER_LOBBY(bool b) { log->push_back(b ? "enter lobby true" : "enter lobby false"); }
    void EVENT_GO_BACK_TO_TITLE() { log->push_back("back to title"); }
};
} // namespace
ZORVO_CLASS_INFO(TitleEvents, ZORVO_HANDLER(EVENT_ON_ENTER_LOBBY) ZORVO_HANDLER(EVENT_GO_BACK_TO_TITLE))

namespace
{
// The frame counts below are times at this rate: 15 frames are a quarter of a second, 60 are one
// second.
constexpr double kFrame = 1.0 / 60.0;

class BootFlow : public test::RuntimeTest
{
protected:
    void SetUp() override
    {
        test::RuntimeTest::SetUp();
        // The canvas and the hooks are static and would carry over from one test to the next, so
        // each test starts with them empty.
        Transition::m_canvas = {};
        TitleSceneMgr::hooks = {};
        SceneMgr::hooks = {};
        for (const char* name : {Transition::SceneName_Title, Transition::SceneName_Lobby, "99.next"})
            runtime->RegisterScene(name,
                                   [this, name](Scene&)
                                   {
                                       // Each load leaves a marker object, raises the scene's
                                       // count and notes the fade's alpha. Reading the alpha
                                       // inside the loader catches its value at the moment of
                                       // loading, which no check between frames could do.
                                       SceneObject::Create(std::string("In ") + name);
                                       ++loads[name];
                                       alphaAtLoad = Transition::FadeAlpha();
                                   });
    }
    void TearDown() override
    {
        TitleSceneMgr::hooks = {};
        SceneMgr::hooks = {};
        // The locale is queried once per process run; clearing the flag lets the next test's logo
        // query it again.
        SceneMgr::s_localeQueried = false;
        test::RuntimeTest::TearDown();
    }
    void Frames(int n) { Step(n, kFrame); }
    bool Loaded(const std::string& name) { return runtime->GetScene(name) != nullptr; }

    // A title scene's manager with its bar and text, enabled now.
    TitleSceneMgr* MakeTitle()
    {
        // The object stays inactive while its parts are attached, so the manager first wakes with
        // its references in place. The status text hangs on the object itself and not on Root, so
        // it can show while the bar is hidden.
        SceneObject* o = SceneObject::Create("TitleSceneMgr");
        o->SetActive(false);
        title = o->AddComponent<TitleSceneMgr>();
        SceneObject* root = SceneObject::Create("Root", o);
        root->SetActive(false); // shown when loading starts
        title->m_objRoot = root;
        title->m_imageProgress = SceneObject::Create("Bar", root)->AddComponent<ui::Image>();
        title->m_textProgress = SceneObject::Create("Percent", root)->AddComponent<ui::Text>();
        title->statusText = SceneObject::Create("Status", o)->AddComponent<ui::Text>();
        o->SetActive(true);
        return title;
    }
    std::string Percent() { return title->m_textProgress->GetText(); }

    std::map<std::string, int> loads;
    // A value outside the range of an alpha, so a load that never happened cannot pass for one
    // under a clear or full screen.
    float alphaAtLoad = -1.0f;
    TitleSceneMgr* title = nullptr;
};

TEST_F(BootFlow, TheFadeCoversTheScreenAtHalfTimeLoadsTheLevelAndClearsInRealTime)
{
    // The second round runs with the game clock stopped, so it passes just when the fade counts
    // real time.
    for (const float scale : {1.0f, 0.0f}) // a paused game leaves its scene as well
    {
        SCOPED_TRACE(scale);
        loads.clear();
        runtime->GetClock().SetTimeScale(scale);
        Transition::LoadLevel("99.next");
        EXPECT_TRUE(Transition::IsFading());
        // Covering takes 0.25 s. Seven frames are 0.117 s, which gives an alpha of 0.47, within
        // the tolerance around a half.
        Frames(7); // about 0.12 s: half covered
        EXPECT_NEAR(Transition::FadeAlpha(), 0.5f, 0.05f);
        EXPECT_EQ(loads["99.next"], 0);
        Frames(8); // 0.25 s: opaque, and the level loads under the full colour
        EXPECT_EQ(loads["99.next"], 1);
        EXPECT_FLOAT_EQ(alphaAtLoad, 1.0f);
        // Frame 23 is 0.383 s, so 0.133 s of clearing have passed and the alpha is near 0.47. The
        // wider tolerance allows for a shift of about two frames around the load.
        Frames(8);
        EXPECT_NEAR(Transition::FadeAlpha(), 0.5f, 0.15f);
        // Frame 33 is 0.55 s, past the fade's half second in total.
        Frames(10);
        EXPECT_FALSE(Transition::IsFading()) << "the canvas goes with the fade";
        EXPECT_EQ(runtime->FindObject("TransitionCanvas"), nullptr);
        EXPECT_TRUE(Loaded("99.next"));
    }
}

TEST_F(BootFlow, GoingBackToTitleTellsTheLobbyThenTheKeptObjectsAndUnpausesTheGame)
{
    std::vector<std::string> log;
    auto* events = SceneObject::Create("Events")->AddComponent<TitleEvents>();
    events->log = &log;
    WyEventListener::AddListener(TitleEvents::StaticClass(), events, "EVENT_");
    runtime->GetClock().SetTimeScale(0.0f);
    Transition::GoBackToTitle();
    // No frame has run since the call: both events and the restored time scale come at once,
    // before the fade has covered anything. The title itself loads during the 40 frames that
    // follow.
    EXPECT_EQ(log, (std::vector<std::string>{"enter lobby false", "back to title"}));
    EXPECT_FLOAT_EQ(runtime->GetClock().GetTimeScale(), 1.0f);
    Frames(40);
    EXPECT_TRUE(Loaded(Transition::SceneName_Title));
    EXPECT_FALSE(Transition::IsFading());
}

TEST_F(BootFlow, AnUnknownLevelLoadsNothingAndTheFadeStillClears)
{
    Transition::LoadLevel("no such scene");
    // Forty frames are 0.67 s, longer than a whole fade. The map is tested for being empty and not
    // by name, because reading a missing name with [] would add it.
    Frames(40);
    EXPECT_FALSE(Transition::IsFading());
    EXPECT_TRUE(loads.empty());
}

TEST_F(BootFlow, TheLogoLeavesForItsNextSceneAfterItsDelayAndStaysWithoutOne)
{
    SceneMgr::hooks.queryLocale = [] { return platform::LocaleInfo{"de", "AT", "Europe/Vienna", "+01:00"}; };
    // One-time events are remembered in the preferences, so a fresh store is needed for Ev_Start_1
    // to be sent at all.
    PrefsMgr::UseStore(nullptr); // no start-up event sent before
    std::vector<std::string> events;
    AnalyticsMgr::Instance().sink = [&](const std::string& e, const AnalyticsMgr::Params&)
    { events.push_back(e); };
    // This logo has no next scene and must not leave. Together with the second one it also shows
    // that two managers make one start-up query.
    SceneObject* stay = SceneObject::Create("Stay");
    stay->AddComponent<SceneMgr>();
    SceneObject* o = SceneObject::Create("Logo");
    o->SetActive(false);
    auto* logo = o->AddComponent<SceneMgr>();
    logo->m_strSceneName = "99.next";
    logo->m_fDelay = 1.0f;
    o->SetActive(true);
    Frames(2);
    EXPECT_EQ(MyGlobals::CurrentLanguageCode, "de");
    EXPECT_EQ(MyGlobals::CurrentCountryCode, "AT");
    EXPECT_EQ(MyGlobals::Timezone, "Europe/Vienna");
    EXPECT_EQ(MyGlobals::TimezoneTime, "+01:00");
    EXPECT_EQ(events, std::vector<std::string>{"Ev_Start_1"}) << "the start-up query runs once";
    // 57 frames are 0.95 s, short of the one-second delay; ten more make 1.12 s, and the fade has
    // begun. The next 20 frames cover the 0.25 s until the level loads.
    Frames(55);
    EXPECT_FALSE(Transition::IsFading());
    Frames(10);
    EXPECT_TRUE(Transition::IsFading());
    Frames(20);
    EXPECT_TRUE(Loaded("99.next"));
    EXPECT_EQ(std::count(events.begin(), events.end(), "Ev_Start_2"), 1)
        << "both logo objects went; a one-time event is sent once";
    // The sink refers to a local vector and the analytics object outlives the test, so it is
    // removed before returning. The language and country are global too and are set back for later
    // tests.
    AnalyticsMgr::Instance().sink = nullptr;
    MyGlobals::CurrentLanguageCode = "en";
    MyGlobals::CurrentCountryCode = "US";
}

TEST_F(BootFlow, ABarHeldAtHalfNeverFillsAndTheLobbyEntryFinishesItInAboutEightFrames)
{
    MakeTitle();
    // 59 frames are just under a second and 61 just over, so the two checks enclose the moment the
    // bar appears.
    Frames(59);
    EXPECT_FALSE(title->m_objRoot->ActiveSelf()) << "hidden for the first second";
    Frames(2);
    EXPECT_TRUE(title->m_objRoot->ActiveSelf());
    EXPECT_FLOAT_EQ(title->m_fTargetProgress, TitleSceneMgr::kStartTarget);
    // After a report of 0.45 the bar settles at half and is still there ten seconds later, without
    // counting as done.
    WyEventListener::Broadcast("EVENT_TITLE_LOADING_PROGRESS", {0.45f});
    Frames(600);
    EXPECT_NEAR(title->ShownProgress(), 0.5f, 1e-3f);
    EXPECT_EQ(Percent(), "50%");
    EXPECT_FALSE(title->m_bSceneLoadDone);
    WyEventListener::Broadcast("EVENT_TITLE_LOADING_PROGRESS", {1.0f});
    int frames = 0;
    // The limit of 100 turns a bar that never finishes into a failed check instead of an endless
    // loop. The accepted 7 to 10 frames are about 0.12 to 0.17 s.
    while (!title->m_bSceneLoadDone && frames < 100)
    {
        Frames(1);
        ++frames;
    }
    EXPECT_GE(frames, 7);
    EXPECT_LE(frames, 10);
    EXPECT_EQ(Percent(), "100%");
    EXPECT_FLOAT_EQ(title->m_imageProgress->GetFillAmount(), 1.0f);
}

TEST_F(BootFlow, TheLobbyComesInOnlyWhenConnectedFullAndJoinedInAnyOrder)
{
    struct Case
    {
        const char* name;
        // An event without an argument is given a null value, which the loop turns into an empty
        // argument list.
        std::vector<std::pair<std::string, Value>> events; // raised one per second, in order
    };
    // In the third case the bar is full and the join allowed while the connection has failed; the
    // lobby must still wait for the good connection at the end.
    const std::vector<Case> cases = {
        {"connect, fill, join",
         {{"EVENT_CONNECT_RESULT", true},
          {"EVENT_TITLE_LOADING_PROGRESS", 1.0f},
          {"EVENT_NET_ENTER_ALLOWED", {}}}},
        {"joined before the bar fills",
         {{"EVENT_NET_ENTER_ALLOWED", {}},
          {"EVENT_CONNECT_RESULT", true},
          {"EVENT_TITLE_LOADING_PROGRESS", 1.0f}}},
        {"a failed connection then a good one",
         {{"EVENT_CONNECT_RESULT", false},
          {"EVENT_TITLE_LOADING_PROGRESS", 1.0f},
          {"EVENT_NET_ENTER_ALLOWED", {}},
          {"EVENT_CONNECT_RESULT", true}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int released = 0;
        PrefsMgr::UseStore(nullptr); // the one-time event is new again
        AnalyticsMgr::Instance().sink = [&](const std::string& e, const AnalyticsMgr::Params&)
        { released += e == "Resource_02"; };
        // Loading in Single mode replaces the previous case's title and lobby. Without it the
        // lobby would still count as loaded and the first check of the next case would fail.
        runtime->LoadScene("99.next", LoadSceneMode::Single); // a fresh scene for the title
        Frames(1);
        MakeTitle();
        Frames(61);
        // Starts loading the lobby in the background. The load stops at kHeldAt and waits there
        // until all three conditions hold.
        WyEventListener::Broadcast("EVENT_TITLE_LOAD_LOBBY_SCENE");
        Frames(2);
        EXPECT_FLOAT_EQ(title->LobbyLoadProgress(), TitleSceneMgr::kHeldAt);
        for (size_t i = 0; i < c.events.size(); ++i)
        {
            // Checked before each event, so no smaller set of conditions may let the lobby in. The
            // second after each event gives the bar time to fill and the scene time to appear.
            EXPECT_FALSE(Loaded(Transition::SceneName_Lobby)) << "before event " << i;
            const auto& [name, arg] = c.events[i];
            WyEventListener::Broadcast(name, arg.IsNull() ? ValueList{} : ValueList{arg});
            Frames(60);
        }
        EXPECT_TRUE(Loaded(Transition::SceneName_Lobby));
        EXPECT_EQ(released, 1);
        // The sink refers to this round's local counter, so it must go before the round ends. The
        // cleared counts let the next case expect exactly one load again.
        AnalyticsMgr::Instance().sink = nullptr;
        EXPECT_EQ(loads[Transition::SceneName_Lobby], 1);
        loads.clear();
    }
}

TEST_F(BootFlow, TheTitleSaysWhatItWaitsFor)
{
    // With login buttons showing, the bar does not appear by itself even after 61 frames; the
    // start event is what reveals it.
    TitleSceneMgr::hooks.isShowingLoginButtons = [] { return true; };
    MakeTitle();
    Frames(61);
    EXPECT_FALSE(title->m_objRoot->ActiveSelf()) << "the login buttons start the bar";
    EXPECT_EQ(title->statusText->GetText(), "Sign in to play");
    WyEventListener::Broadcast("EVENT_TITLE_LOADING_PROGRESS_START");
    // Each text changes within the broadcast, with no frame between. A later good connection
    // replaces the message of a failed one.
    EXPECT_EQ(title->statusText->GetText(), "Connecting to the game server...");
    WyEventListener::Broadcast("EVENT_CONNECT_RESULT", {false});
    EXPECT_EQ(title->statusText->GetText(), "No connection to the game server");
    WyEventListener::Broadcast("EVENT_CONNECT_RESULT", {true});
    EXPECT_EQ(title->statusText->GetText(), "Joining the lobby...");
}

TEST_F(BootFlow, TheSimpleBarShowsPercentAndHoldsTheFullBarASecond)
{
    SceneObject* o = SceneObject::Create("Loading");
    o->SetActive(false);
    auto* bar = o->AddComponent<TitleLoadingMgr>();
    SceneObject* root = SceneObject::Create("Root", o);
    bar->m_objRoot = root;
    bar->m_textProgress = SceneObject::Create("Text", root)->AddComponent<ui::Text>();
    o->SetActive(true);
    // Root was created active, so it is the manager that hides it when enabled.
    EXPECT_FALSE(root->ActiveSelf());
    WyEventListener::Broadcast("EVENT_TITLE_LOADING_PROGRESS_START");
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_EQ(bar->m_textProgress->GetText(), "0%");
    WyEventListener::Broadcast("EVENT_TITLE_LOADING_PROGRESS", {0.3f});
    // Five seconds are ample for the bar to settle, so the text stays at what was reported. After
    // 0.8, in contrast, it reads 100% within half a second.
    Frames(300);
    EXPECT_EQ(bar->m_textProgress->GetText(), "30%");
    WyEventListener::Broadcast("EVENT_TITLE_LOADING_PROGRESS", {0.8f});
    Frames(30);
    EXPECT_EQ(bar->m_textProgress->GetText(), "100%");
    // A full bar is not yet done: it is held for a second, and the 60 further frames take it past
    // that.
    EXPECT_FALSE(bar->IsDone());
    Frames(60);
    EXPECT_TRUE(bar->IsDone());
}

TEST(ZorvoApplicationFrame, TheTitleAsksForAFrame1280High)
{
    // The height is fixed at 1280 and the width is 1280 times the window's width over its height,
    // cut to a whole number: 1080 by 1920 gives 720, and 1920 by 1080 gives 2275.56, so 2275. An
    // empty window has no ratio and gets 720 by 1280.
    EXPECT_EQ(ZorvoApplication::FrameFor({1080, 1920}), glm::ivec2(720, 1280));
    EXPECT_EQ(ZorvoApplication::FrameFor({1080, 2340}), glm::ivec2(590, 1280)); // trunc(590.77)
    EXPECT_EQ(ZorvoApplication::FrameFor({1920, 1080}), glm::ivec2(2275, 1280));
    EXPECT_EQ(ZorvoApplication::FrameFor({0, 0}), glm::ivec2(720, 1280));
}
} // namespace
} // namespace zorvo
