// The lobby's start buttons: the 1 VS 1 button waits for the player's coins, then opens the stage
// carousel, whatever the coins (the carousel shows which fees they pay).

#include "game/lobby/LobbyStartButtons.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/data/ServerFixtures.h"
#include "game/data/ZorvoNetData.h"
#include "game/host/HostTemplates.h"
#include "game/ingame_ui/EventModeScreens.h"
#include "game/ingame_ui/StrikeModeMgr.h"
#include "game/lobby/LobbyMgr.h"
#include "game/match/ZorvoLaneMaster.h"
#include "tests/support/RuntimeFixture.h"

#include <string>
#include <vector>

namespace zorvo::test
{
class LobbyEar : public Component
{
    ZORVO_CLASS(LobbyEar, Component)
public:
    std::vector<std::string> heard;
    void EVENT_UI_OPEN_COMMON_POPUP_WITH_ID(int id) { heard.push_back("POPUP " + std::to_string(id)); }
    void EVENT_NET_GO_MATCH() { heard.push_back("GO_MATCH"); }
    void EVENT_UI_BUTTON_CHANNEL() { heard.push_back("CHANNEL"); }
    void EVENT_NOT_ENOUGH_COIN() { heard.push_back("NOT_ENOUGH_COIN"); }
    std::vector<std::string> Take() { return std::exchange(heard, {}); }

protected:
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
};
// clang-format off
ZORVO_CLASS_INFO(LobbyEar,
    ZORVO_HANDLER(EVENT_UI_OPEN_COMMON_POPUP_WITH_ID)
    ZORVO_HANDLER(EVENT_NET_GO_MATCH)
    ZORVO_HANDLER(EVENT_UI_BUTTON_CHANNEL)
    ZORVO_HANDLER(EVENT_NOT_ENOUGH_COIN))
// clang-format on

namespace
{
using Strings = std::vector<std::string>;

class LobbyStartButtonsTest : public RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        HostTemplates::Register(*runtime); // the lane's ball, pins and guide dots
        PrefsMgr::UseStore(nullptr);
        MyGlobals::TutorialStep = 10;
        data = SceneObject::Create("NetData")->AddComponent<ZorvoNetData>();
        SaveServerTables(*data, LoadServerFixtures(ZORVO_TEST_ASSETS "/fixtures/server", nullptr));
        data->serverConnected = true;
        SceneObject* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<ui::Canvas>();
        screen = LobbyStartButtons::Build(*canvas);
        ear = SceneObject::Create("Ear")->AddComponent<LobbyEar>();
        Step();
    }
    void TearDown() override
    {
        RuntimeTest::TearDown();
        MyGlobals::TutorialStep = 0;
        ZorvoLaneMaster::Static = nullptr;
    }
    ui::Button& Match() const { return *screen->m_buttonMatch.Get(); }
    // What the player is told; the profile arrives as the session announces it.
    void ProfileArrives(int64_t coins)
    {
        data->profile.coin(coins);
        WyEventListener::Broadcast("EVENT_REFRESH_PROFILE");
        WyEventListener::Broadcast("EVENT_REFRESH_PLAYER_INFO");
    }

    ZorvoNetData* data = nullptr;
    LobbyStartButtons* screen = nullptr;
    LobbyEar* ear = nullptr;
};

TEST_F(LobbyStartButtonsTest, TheMatchButtonWaitsForTheCoinsAndNeverClaimsTooFewBeforeThey)
{
    // Signed in, the stages known, the profile not yet read: coins 0 are not the player's coins.
    EXPECT_FALSE(Match().IsInteractable());
    EXPECT_EQ(screen->m_textMatchStage.Get()->GetText(), "Loading your coins...");
    Match().Click();
    screen->OnClickMatch(); // whatever reaches it (a key, a test driver) is ignored too
    EXPECT_EQ(ear->Take(), Strings{});

    ProfileArrives(1000);
    EXPECT_TRUE(Match().IsInteractable());
    EXPECT_NE(screen->m_textMatchStage.Get()->GetText().find("STAKE"), std::string::npos);
    EXPECT_TRUE(Match().Click());
    EXPECT_EQ(ear->Take(), Strings({"CHANNEL"}));
}

TEST_F(LobbyStartButtonsTest, TooFewCoinsStillOpenTheStagesAndAChallengeRefusesItsEntry)
{
    ProfileArrives(0);
    EXPECT_TRUE(Match().Click());
    EXPECT_EQ(ear->Take(), Strings({"CHANNEL"}));

    // The strike challenge's waiting room refuses its entry through the same message.
    StrikeModeMgr* strike = EventModeScreens::BuildStrike();
    strike->Initialize();
    Step();
    SceneObject* entry = strike->GetSceneObject().Find("Root/WaitingRoom/Entry");
    ASSERT_NE(entry, nullptr);
    ear->Take();
    EXPECT_TRUE(entry->GetComponent<ui::Button>()->Click());
    EXPECT_EQ(ear->Take(), Strings({"NOT_ENOUGH_COIN"})); // the bottom menu opens the message
}
} // namespace
} // namespace zorvo::test
