#pragma once
// The event-mode screens as the lobby makes them, over the data model filled from the server-table
// fixtures (spare stage 10302: fee 200; strike stage 10201: fee 300; spare tiers 3, 6, 9, 12), an
// idle lane master and preferences in memory; a recorder keeps the bus events the screens raise.

#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/data/ServerFixtures.h"
#include "game/data/ZorvoNetData.h"
#include "game/match/ZorvoLaneMaster.h"
#include "tests/support/RuntimeFixture.h"

#include <string>
#include <vector>

namespace zorvo::test
{
class EventRecorder : public Component
{
    ZORVO_CLASS(EventRecorder, Component)

public:
    std::vector<std::string> events;

    void EVENT_UI_STATE(int s) { events.push_back("UI_STATE " + std::to_string(s)); }
    void EVENT_UI_BUTTON_MATCHING_CANCEL() { events.push_back("MATCHING_CANCEL"); }
    void EVENT_NET_GO_MATCH() { events.push_back("GO_MATCH"); }
    void EVENT_NOT_ENOUGH_COIN() { events.push_back("NOT_ENOUGH_COIN"); }
    void EVENT_REFRESH_PROFILE() { events.push_back("REFRESH_PROFILE"); }
    void EVENT_NET_SEND_RQ_LOBBY_RANK(int t) { events.push_back("LOBBY_RANK " + std::to_string(t)); }
    void EVENT_NET_SEND_RQ_GAME_RANK(int t) { events.push_back("GAME_RANK " + std::to_string(t)); }
    void EVENT_GOTO_IDLE() { events.push_back("GOTO_IDLE"); }
    void EVENT_GOTO_IDLE_WITHOUT_LOBBY_MAIN() { events.push_back("GOTO_IDLE_WITHOUT_LOBBY_MAIN"); }
    void EVENT_NET_FORCE_GOTO_LOBBY() { events.push_back("FORCE_GOTO_LOBBY"); }
    void EVENT_FORCE_GAME_END() { events.push_back("FORCE_GAME_END"); }
    void EVENT_SPARE_MODE_BONUS_TIME_ACHIEVED(float s)
    {
        events.push_back("BONUS " + std::to_string(int(s)));
    }
    void EVENT_DISPLAY_SPARE_MODE_RESULT(bool on)
    {
        events.push_back(std::string("SPARE_RESULT ") + (on ? "1" : "0"));
    }
    void EVENT_DISPLAY_STRIKE_MODE_RESULT(bool on)
    {
        events.push_back(std::string("STRIKE_RESULT ") + (on ? "1" : "0"));
    }
    void EVENT_UI_RELEASE_SPARE_MODE() { events.push_back("RELEASE_SPARE"); }
    void EVENT_UI_RELEASE_STRIKE_MODE() { events.push_back("RELEASE_STRIKE"); }

    // The events recorded since the last Take.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

class EventModeTest : public RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        PrefsMgr::UseStore(nullptr);
        MyGlobals::TutorialStep = 2; // past the tutorial: the stage chosen is the stage played
        data = SceneObject::Create("NetData")->AddComponent<ZorvoNetData>();
        SaveServerTables(*data, LoadServerFixtures(ZORVO_TEST_ASSETS "/fixtures/server", nullptr));
        data->profile.name = "Ana";
        data->profile.coin(1000);
        lane = SceneObject::Create("LaneMaster")->AddComponent<ZorvoLaneMaster>();
        lane->GetSceneObject().SetActive(false); // only its mode and counts are read
        ZorvoLaneMaster::Static = lane;
        recorder = SceneObject::Create("Recorder")->AddComponent<EventRecorder>();
        WyEventListener::AddListener(EventRecorder::StaticClass(), recorder, "EVENT_");
    }
    void TearDown() override
    {
        RuntimeTest::TearDown();
        ZorvoLaneMaster::Static = nullptr;
    }
    void Run(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }
    static bool Shown(const SceneObject* root, const char* path)
    {
        const SceneObject* o = root ? root->Find(path) : nullptr;
        return o && o->ActiveInHierarchy();
    }
    // Switched on itself (its parents may be hidden, as the pages of other tabs are).
    static bool On(const SceneObject* root, const char* path)
    {
        const SceneObject* o = root ? root->Find(path) : nullptr;
        return o && o->ActiveSelf();
    }
    static std::string TextAt(const SceneObject* root, const char* path)
    {
        const SceneObject* o = root ? root->Find(path) : nullptr;
        const ui::Text* t = o ? o->GetComponent<ui::Text>() : nullptr;
        return t ? t->GetText() : "<none>";
    }
    static void Click(SceneObject* root, const char* path)
    {
        SceneObject* o = root ? root->Find(path) : nullptr;
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->GetComponent<ui::Button>()->Click()) << path;
    }

    ZorvoNetData* data = nullptr;
    ZorvoLaneMaster* lane = nullptr;
    EventRecorder* recorder = nullptr;
};
} // namespace zorvo::test
