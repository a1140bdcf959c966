// Toasts queue and show one at a time, 3 s apart, each at its own position; a bad text or a missing
// template never stops the queue. The missions/mail/news mark follows the tabs' flags at each
// recount. The display settings reach the installed screen control.

#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/render/ScreenControl.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsMgr.h"
#include "game/data/ZorvoTableManager.h"
#include "game/lobby/menu/LobbyDisplay.h"
#include "game/lobby/menu/NewMarkMgr.h"
#include "game/lobby/menu/UICenterNotiMgr.h"
#include "tests/support/RuntimeFixture.h"

#include <string>
#include <vector>

namespace zorvo::test
{
namespace
{
// Drives the notification manager, the new mark and the lobby display settings through broadcast
// events and direct calls, then reads the result off scene objects. The fixture loads the string
// tables, makes a canvas and registers two toast templates, so that each toast shows up as a named
// child of that canvas. Time moves only when a test steps frames of 0.02 s, so 150 frames make the
// 3 s between two toasts. The display test runs outside the fixture, with its own runtime and a
// recording screen control that it puts in and takes out again.
constexpr const char* kCenterTemplate = "test/toast_center";
constexpr const char* kTopTemplate = "test/toast_top";

class ToastTest : public RuntimeTest
{
protected:
    // The tables and the canvas are made before the manager, and the canvas bears the manager's
    // own canvas name. The last step matters: a request sent before the manager's first frame
    // would be lost.
    void SetUp() override
    {
        RuntimeTest::SetUp();
        PrefsMgr::UseStore(nullptr);
        SceneObject* tablesObject = SceneObject::Create("Tables");
        tables = tablesObject->AddComponent<ZorvoTableManager>();
        tables->SetTableSource(ZORVO_TEST_ASSETS);
        tables->LoadAll();
        canvas = SceneObject::Create(UICenterNotiMgr::kCanvasName);
        for (const char* path : {kCenterTemplate, kTopTemplate})
            runtime->RegisterTemplate(path,
                                      [path](SceneObject* parent)
                                      {
                                          // The object is named after its template path, which
                                          // lets Shown() tell which template a toast came from. It
                                          // carries only a text, so nothing here takes a toast
                                          // away and the counts add up through a test.
                                          SceneObject* o = SceneObject::Create(path, parent);
                                          o->AddComponent<ui::Text>();
                                          return o;
                                      });
        mgr = SceneObject::Create("UICenterNotiMgr")->AddComponent<UICenterNotiMgr>();
        // The order is part of the setup: the center template is entry 0 and the top one entry 1.
        // A test drops the top template by leaving out the second entry.
        mgr->m_arrNotiTemplates = {kCenterTemplate, kTopTemplate};
        Step(); // it listens from its first frame
    }

    // The toasts made so far, oldest first: "<template>: <text>".
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> shown;
        for (size_t i = 0; i < canvas->GetChildCount(); ++i)
            shown.push_back(canvas->GetChild(i)->GetName() + ": " +
                            canvas->GetChild(i)->GetComponent<ui::Text>()->GetText());
        return shown;
    }

    ZorvoTableManager* tables = nullptr;
    SceneObject* canvas = nullptr;
    UICenterNotiMgr* mgr = nullptr;
};

using Strings = std::vector<std::string>;

TEST_F(ToastTest, RequestsOfOneFrameShowThreeSecondsApartInOrderEachAtItsPosition)
{
    // The three requests arrive in one frame with no step between them, so only the queue can keep
    // them apart and in order.
    WyEventListener::Broadcast("EVENT_UI_SHOW_NOTI", {eCENTER_NOTI::HAS_BEEN_COPIED, eNOTI_POSITION::CENTER});
    WyEventListener::Broadcast("EVENT_UI_SHOW_NOTI_WITH_ARG",
                               {eCENTER_NOTI::VICTORY_PACKAGE_CONDITION, eNOTI_POSITION::TOP, 3});
    WyEventListener::Broadcast("EVENT_UI_SHOW_NOTI_WITH_ARGS",
                               {eCENTER_NOTI::REWARD_AQUIRED, eNOTI_POSITION::TOP, ValueList{1500, "coins"}});
    // The last text also checks the number format: 1500 goes through {0:n0} and comes out as
    // 1,500.
    const Strings all = {"test/toast_center: Copied to the clipboard.",
                         "test/toast_top: Win 3 more matches to open the Victory Package!",
                         "test/toast_top: You received 1,500 coins!"};
    EXPECT_EQ(Shown(), Strings(all.begin(), all.begin() + 1)) << "the first at once";
    Step(149); // 2.98 s
    EXPECT_EQ(Shown().size(), 1u);
    // The 150th frame completes the 3 s: 150 x 0.02 = 3.0.
    Step(1);
    EXPECT_EQ(Shown(), Strings(all.begin(), all.begin() + 2)) << "the second after 3 s";
    // A request while the queue runs only appends.
    WyEventListener::Broadcast(
        "EVENT_UI_SHOW_MSG_LIST",
        {eNOTI_POSITION::CENTER, std::vector<std::string>{"Mission done", "Achieved"}});
    Step(150);
    EXPECT_EQ(Shown(), all);
    // Two more waits of 150 frames, one for each message of the list, bring the count from 3 to 5.
    Step(300);
    ASSERT_EQ(Shown().size(), 5u);
    EXPECT_EQ(Shown()[3], "test/toast_center: Mission done");
    EXPECT_EQ(Shown()[4], "test/toast_center: Achieved");
    // The fifth toast still has its own 3 s to run, and the routine ends only after that wait
    // finds nothing more to show.
    Step(150);
    EXPECT_FALSE(mgr->IsRunning()) << "an empty queue ends the routine";
    WyEventListener::Broadcast("EVENT_UI_SHOW_NOTI", {eCENTER_NOTI::HAS_BEEN_COPIED, eNOTI_POSITION::TOP});
    // No frame is stepped between the broadcast and this check, so the toast must come within the
    // broadcast itself.
    EXPECT_EQ(Shown().size(), 6u) << "and the next request starts it again at once";
}

TEST_F(ToastTest, ABadTextOrAMissingTemplateShowsWhatItCanAndTheQueueGoesOn)
{
    mgr->m_arrNotiTemplates = {kCenterTemplate}; // no template for the top
    // The text needs two arguments and the list holds none, so the placeholders stay visible in
    // the toast.
    WyEventListener::Broadcast("EVENT_UI_SHOW_NOTI_WITH_ARGS",
                               {eCENTER_NOTI::REWARD_AQUIRED, eNOTI_POSITION::CENTER, ValueList{}});
    // The cast makes an id with no text in the table. The toast is still made, with an empty text.
    WyEventListener::Broadcast("EVENT_UI_SHOW_NOTI", {eCENTER_NOTI(59999), eNOTI_POSITION::CENTER});
    WyEventListener::Broadcast("EVENT_UI_SHOW_NOTI", {eCENTER_NOTI::HAS_BEEN_COPIED, eNOTI_POSITION::TOP});
    // Position 7 lies outside the template list, just as the top position does once its entry is
    // gone. Neither request may make an object or hold up the one behind it.
    WyEventListener::Broadcast("EVENT_UI_SHOW_NOTI_WITH_ARG",
                               {eCENTER_NOTI::VICTORY_PACKAGE_CONDITION, eNOTI_POSITION(7), 2});
    // This text has no placeholder, so the extra argument changes nothing. Being last, it also
    // proves that the queue got past the four requests before it.
    WyEventListener::Broadcast("EVENT_UI_SHOW_NOTI_WITH_ARG",
                               {eCENTER_NOTI::HAS_BEEN_COPIED, eNOTI_POSITION::CENTER, "unused"});
    // Five requests get five waits of 150 frames, though only three of them leave a toast.
    Step(150 * 5);
    EXPECT_EQ(Shown(), (Strings{"test/toast_center: You received {0:n0} {1}!",
                                "test/toast_center: ", "test/toast_center: Copied to the clipboard."}))
        << "arguments that do not fit: the text as it stands; an unknown id: an empty toast for its time; "
           "no template: nothing, and the next one comes on time";
    EXPECT_EQ(mgr->m_que.size(), 0u);

    // Without a string table at all the toasts still come, empty.
    SceneObject::Destroy(&tables->GetSceneObject());
    // A frame runs after the destroy call, so that the table is gone before the next request asks
    // for a text.
    Step();
    WyEventListener::Broadcast("EVENT_UI_SHOW_NOTI", {eCENTER_NOTI::HAS_BEEN_COPIED, eNOTI_POSITION::CENTER});
    EXPECT_EQ(Shown().back(), "test/toast_center: ");
}

TEST_F(ToastTest, ARequestBeforeTheManagersFirstFrameIsNotHeard)
{
    UICenterNotiMgr* late = SceneObject::Create("Late")->AddComponent<UICenterNotiMgr>();
    late->m_arrNotiTemplates = {kCenterTemplate, kTopTemplate};
    // The second manager gets a canvas of its own. The fixture's manager hears the same
    // broadcasts, and its toasts must not count here.
    late->m_canvas = SceneObject::Create("LateCanvas");
    WyEventListener::Broadcast("EVENT_UI_SHOW_NOTI", {eCENTER_NOTI::HAS_BEEN_COPIED, eNOTI_POSITION::CENTER});
    EXPECT_EQ(late->m_canvas.Get()->GetChildCount(), 0u);
    // This one frame is the only difference between the two broadcasts: the first leaves 0
    // children, the second makes 1.
    Step();
    WyEventListener::Broadcast("EVENT_UI_SHOW_NOTI", {eCENTER_NOTI::HAS_BEEN_COPIED, eNOTI_POSITION::CENTER});
    EXPECT_EQ(late->m_canvas.Get()->GetChildCount(), 1u);
}

TEST_F(ToastTest, TheNewMarkFollowsTheTabFlagsAtEachRecount)
{
    PrefsMgr& prefs = PrefsMgr::Instance();
    SceneObject* mark = SceneObject::Create("Mark");
    NewMarkMgr* marks = SceneObject::Create("NewMarkMgr")->AddComponent<NewMarkMgr>();
    marks->objNewMarkMailNewsMissionMenu = mark;
    // No frame has run since the component was added, so unlike the toast manager this one must
    // listen at once. With no flag set, the recount hides the mark.
    WyEventListener::Broadcast("EVENT_LOBBY_APPEAR_DONE");
    EXPECT_FALSE(mark->ActiveSelf());
    EXPECT_EQ(NewMarkMgr::m_iNewMarkMailNewsMissionMenuCnt, 0);

    WyEventListener::Broadcast("EVENT_NET_RECEIVE_LOBBY_INBOX_NEW");
    // The first argument picks the tab: 0 is missions, 1 mail and 2 news. The inbox event raises
    // only the mail flag.
    EXPECT_EQ(prefs.GetNewMarkMissionsMailNews(1, 0), 1);
    EXPECT_TRUE(mark->ActiveSelf());
    // Even an empty completion list raises the missions flag, so the count becomes 2 with mail.
    WyEventListener::Broadcast("EVENT_NET_USER_MISSION_COMPLETE_LIST", {std::vector<int>{}});
    EXPECT_EQ(prefs.GetNewMarkMissionsMailNews(0, 0), 1);
    EXPECT_EQ(NewMarkMgr::m_iNewMarkMailNewsMissionMenuCnt, 2);

    // The popup clears the mail tab and lowers the count; the mark waits for the next recount.
    prefs.SetNewMarkMissionsMailNews(1, 0);
    // Lowering the count touches neither the flags nor the mark object, so the flag is cleared by
    // a separate call. Two calls take the count from 2 to 0.
    NewMarkMgr::SetNewMarkMailNewsMissionMenu(-1);
    prefs.SetNewMarkMissionsMailNews(0, 0);
    NewMarkMgr::SetNewMarkMailNewsMissionMenu(-1);
    EXPECT_EQ(NewMarkMgr::m_iNewMarkMailNewsMissionMenuCnt, 0);
    EXPECT_TRUE(mark->ActiveSelf()) << "between recounts the mark stays";
    prefs.SetNewMarkMissionsMailNews(2, 1); // news, set by nobody in the game
    // The recount starts from the flags and not from the old count: one flag set gives 1, whatever
    // was subtracted before.
    WyEventListener::Broadcast("EVENT_LOBBY_NEW_MARK_REFRESH");
    EXPECT_EQ(NewMarkMgr::m_iNewMarkMailNewsMissionMenuCnt, 1);
    EXPECT_TRUE(mark->ActiveSelf());
    prefs.SetNewMarkMissionsMailNews(2, 0);
    WyEventListener::Broadcast("EVENT_LOBBY_NEW_MARK_REFRESH");
    EXPECT_FALSE(mark->ActiveSelf());
}

TEST(LobbyDisplay, TheCountsAndTheScreenSleepReachTheInstalledControl)
{
    // The listeners are shared by the whole process and this test has no fixture, so it clears
    // them at both ends.
    WyEventListener::ClearAll();
    render::RecordingScreenControl screen;
    // The previous control is kept because the recording one lives on this stack frame and has to
    // be replaced before it goes out of scope.
    render::ScreenControl* const before = render::SetScreen(&screen);
    // Sleep starts out allowed, so the check at the end can tell that the value was put back.
    screen.SetScreenSleepAllowed(true);
    {
        // The inner scope ends the runtime while the recording control is still installed, so
        // whatever its teardown sends to the screen has a live target.
        Runtime runtime;
        LobbyDisplay::SetVSyncCount(LobbyDisplay::kLobbyVSyncCount);
        EXPECT_EQ(screen.GetSwapInterval(), 2);
        SceneObject* lobby = SceneObject::Create("LobbyMgr");
        lobby->AddComponent<LobbyScreenAwake>();
        EXPECT_FALSE(screen.IsScreenSleepAllowed()) << "awake while the lobby is loaded";
        LobbyDisplay::SetVSyncCount(LobbyDisplay::kPlayVSyncCount);
        EXPECT_EQ(LobbyDisplay::GetVSyncCount(), 1);
        SceneObject::Destroy(lobby);
        // One frame lets the destruction take effect before the sleep setting is read again.
        runtime.RunFrames(1, 0.02);
        EXPECT_TRUE(screen.IsScreenSleepAllowed()) << "put back when it goes";
    }
    render::SetScreen(before);
    WyEventListener::ClearAll();
}
} // namespace
} // namespace zorvo::test
