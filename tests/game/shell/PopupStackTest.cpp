/*
 * Checks how popups stack, what closes them and what the back key does, with the popup manager
 * building simple templates made in code. Tests broadcast open and close events or press a popup's
 * buttons; the manager puts the popup under the canvas and the back key's object keeps the stack,
 * newest last. Busy popups are built the same way but stay off that stack. Outcomes come back as
 * events in the recorder's log. Much of the state is static, so set-up resets it, and a frame must
 * run before a closed popup's object is gone.
 */
#include "engine/core/Runtime.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/ui/Text.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/ProceedingMgr.h"
#include "game/data/ZorvoTableManager.h"
#include "game/shell/BackButtonMgr.h"
#include "game/shell/PopupMgr.h"
#include "game/shell/Popup_SelfClosing.h"
#include "game/shell/PreventInputMgr.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zorvo
{
namespace
{
// Records the events the back key and the popups raise.
class Raised : public Component
{
    ZORVO_CLASS(Raised, Component)

public:
    std::vector<std::string> log;
// Defines a handler that logs its own name: #name turns the macro's argument into a string, so the
// text in the log cannot differ from the event's name.
#define RECORD(name)                                                                                         \
    void name()                                                                                              \
    {                                                                                                        \
        log.push_back(#name);                                                                                \
    }
    RECORD(EVENT_MATCH_CANCEL)
    RECORD(EVENT_MODE_CLOSE_WAITING_ROOM)
    RECORD(EVENT_UI_MENU_GO_HOME)
    RECORD(EVENT_GOTO_IDLE)
    RECORD(EVENT_POPUP_OPEN_QUIT_GAME)
    RECORD(EVENT_POPUP_CLOSE_CHALLENGE_OVER)
    RECORD(EVENT_UI_PAUSE_POPUP_ACTIVATE)
    RECORD(EVENT_GAME_RESULT_EXIT)
    RECORD(EVENT_UI_LOBBY_USER_UNREG)
    RECORD(EVENT_UI_REWARD_BAG_OPENED_ALL)
    RECORD(EVENT_NET_SEND_RQ_LOBBY_USER_INFO_AND_INVENTORY)
    RECORD(EVENT_NET_SEND_RQ_LOBBY_USER_CHEST)
#undef RECORD
};
} // namespace
// This list matches the RECORD lines one for one. An event added to the recorder needs an entry in
// both places.
ZORVO_CLASS_INFO(
    Raised,
    ZORVO_HANDLER(EVENT_MATCH_CANCEL) ZORVO_HANDLER(EVENT_MODE_CLOSE_WAITING_ROOM)
        ZORVO_HANDLER(EVENT_UI_MENU_GO_HOME) ZORVO_HANDLER(EVENT_GOTO_IDLE)
            ZORVO_HANDLER(EVENT_POPUP_OPEN_QUIT_GAME) ZORVO_HANDLER(EVENT_POPUP_CLOSE_CHALLENGE_OVER)
                ZORVO_HANDLER(EVENT_UI_PAUSE_POPUP_ACTIVATE) ZORVO_HANDLER(EVENT_GAME_RESULT_EXIT)
                    ZORVO_HANDLER(EVENT_UI_LOBBY_USER_UNREG) ZORVO_HANDLER(EVENT_UI_REWARD_BAG_OPENED_ALL)
                        ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_USER_INFO_AND_INVENTORY)
                            ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_USER_CHEST))

namespace
{
using Log = std::vector<std::string>;

// A popup canvas, a popup manager whose templates are plain objects carrying a PopupCtrl (the message
// popup with its text, button groups and close button), and the back key with the tutorial done.
class Popups : public test::RuntimeTest
{
protected:
    // Static state is reset before the managers are made, because an earlier test may have changed
    // it. The order below matters too: tables before popups that show their text, and the canvas
    // and popup manager before the back key is initialised.
    void SetUp() override
    {
        test::RuntimeTest::SetUp();
        PrefsMgr::UseStore(nullptr);
        // With this at 0 the back key does nothing, so tests of the back key need the tutorial
        // recorded as complete.
        PrefsMgr::Instance().SetInt(PrefsMgr::strTutorialComplete, 1);
        BackButtonMgr::instance.Reset();
        PreventInputMgr::IsPreventInput = false;
        // A step of 10 lets the back key cancel matching; at step 1 it does not, as the last test
        // shows.
        MyGlobals::TutorialStep = 10;
        PopupCtrl::hooks = {};
        auto* tables = SceneObject::Create("Tables")->AddComponent<ZorvoTableManager>();
        tables->SetTableSource(ZORVO_TEST_ASSETS);
        tables->LoadAll();
        raised = SceneObject::Create("raised")->AddComponent<Raised>();
        WyEventListener::AddListener(Raised::StaticClass(), raised, "EVENT_");
        // Opened popups and their backgrounds become children of this object, and Alive counts
        // them there.
        SceneObject::Create(PopupMgr::kCanvasName);
        mgr = SceneObject::Create("PopupMgr")->AddComponent<PopupMgr>();
        mgr->m_arrPopupTemplates.assign(static_cast<size_t>(ePOPUP::END), "");
        for (int k = 0; k < static_cast<int>(ePOPUP::END); ++k)
        {
            // The kind's number names both the template and the object it builds: kind 31 is
            // registered as "popups/31" and appears on the canvas as "Popup31", the name that
            // Alive looks for.
            const std::string path = "popups/" + std::to_string(k);
            mgr->m_arrPopupTemplates[k] = path;
            Runtime::Current().RegisterTemplate(
                path,
                [k](SceneObject* parent)
                {
                    SceneObject* o = SceneObject::Create("Popup" + std::to_string(k), parent);
                    // Built inactive so that the controller's fields are filled before the popup
                    // is switched on.
                    o->SetActive(false);
                    auto* ctrl = o->AddComponent<PopupCtrl>();
                    if (k == static_cast<int>(ePOPUP::PROCEEDING))
                        o->AddComponent<Popup_Proceeding>();
                    if (k == static_cast<int>(ePOPUP::REFOCUS))
                        o->AddComponent<Popup_ReFocus>();
                    ctrl->m_bUseBackground = true;
                    // Message popups alone get the text, button groups and close button, so tests
                    // may touch those fields on this kind and find them empty on the others.
                    if (k == static_cast<int>(ePOPUP::COMMON))
                    {
                        ctrl->m_text = SceneObject::Create("Text", o)->AddComponent<ui::Text>();
                        ctrl->m_rootYesNoButton = SceneObject::Create("YesNo", o);
                        ctrl->m_rootConfirmButton = SceneObject::Create("Confirm", o);
                        ctrl->m_objCloseButton = SceneObject::Create("Close", o);
                    }
                    return o;
                });
        }
        back = &BackButtonMgr::Instance();
        back->Initialize();
        Step(1); // the popup manager registers when it starts
    }
    // The hooks are static and one may hold a lambda that refers to a local variable of the
    // finished test, so they are cleared before the runtime and its popups are torn down.
    void TearDown() override
    {
        PopupCtrl::hooks = {};
        MyGlobals::TutorialStep = 0;
        test::RuntimeTest::TearDown();
        PrefsMgr::UseStore(nullptr);
    }
    // Returns the top of the stack after the broadcast, or null if the stack is empty. For a kind
    // that stays off the stack, such as REFOCUS, this is not the new popup but whichever one was
    // on top before.
    PopupCtrl* Open(ePOPUP kind)
    {
        WyEventListener::Broadcast("EVENT_UI_OPEN_POPUP", {kind});
        return back->m_stackPopupCtrl.empty() ? nullptr : back->m_stackPopupCtrl.back().Get();
    }
    // Lists the kinds from the bottom of the stack to the top, so the popup opened last comes
    // last. Entries are dereferenced, so their popups must still exist.
    std::vector<ePOPUP> Stack()
    {
        std::vector<ePOPUP> out;
        for (const auto& p : back->m_stackPopupCtrl)
            out.push_back(p->m_ePopupType);
        return out;
    }
    // Counts direct children of the canvas by name. A closed popup can still be counted until a
    // frame has run, so tests call Step before they expect it to be gone.
    size_t Alive(const std::string& name)
    {
        SceneObject* canvas = Runtime::Current().FindObject(PopupMgr::kCanvasName);
        size_t n = 0;
        for (size_t i = 0; i < canvas->GetChildCount(); ++i)
            n += canvas->GetChild(i)->GetName() == name ? 1 : 0;
        return n;
    }

    Raised* raised = nullptr;
    PopupMgr* mgr = nullptr;
    BackButtonMgr* back = nullptr;
};

TEST_F(Popups, ClosingAPopupTakesItsOwnEntryAndTheBusyIndicatorNeverTouchesTheStack)
{
    PopupCtrl* option = Open(ePOPUP::OPTION);
    Open(ePOPUP::RANKING);
    // Opened through the manager because Open would return the ranking popup here: the busy popup
    // does not become the top of the stack.
    PopupCtrl* busy = mgr->OpenPopup(ePOPUP::PROCEEDING);
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(Stack(), (std::vector<ePOPUP>{ePOPUP::OPTION, ePOPUP::RANKING}));
    busy->Close();
    EXPECT_EQ(Stack(), (std::vector<ePOPUP>{ePOPUP::OPTION, ePOPUP::RANKING}));

    option->Close(); // the options popup, under the ranking popup
    EXPECT_EQ(Stack(), (std::vector<ePOPUP>{ePOPUP::RANKING}));
    Step(1);
    EXPECT_EQ(Alive("Popup3"), 0u);
    // Three popups were opened with a background and two were closed, so one background is left.
    EXPECT_EQ(Alive("PopupBackground"), 1u) << "the ranking popup's background stays";
}

TEST_F(Popups, TheBusyIndicatorOpensAfterItsDelayAndEveryBusyPopupGoesWhenTheLastWaitEnds)
{
    ProceedingMgr::instance.Reset();
    ProceedingMgr& busy = ProceedingMgr::Instance();
    // Two waits are started and neither is ended during the 12 frames, 0.24 s, that follow. That
    // is enough for the delay to pass, and two busy popups appear.
    busy.StartWait(eWAIT::MISSION);
    busy.StartWait(eWAIT::WORLD_RANKING);
    Open(ePOPUP::REFOCUS);
    Step(12);
    EXPECT_EQ(Alive("Popup31"), 2u);
    EXPECT_EQ(Stack(), (std::vector<ePOPUP>{ePOPUP::REFOCUS})) << "busy popups stay off the stack";
    busy.EndWait(eWAIT::MISSION);
    busy.EndWait(eWAIT::WORLD_RANKING);
    Step(1);
    EXPECT_EQ(Alive("Popup31"), 0u);
    EXPECT_EQ(Alive("Popup33"), 1u);
    // The refocus popup is not tied to the waits and is not on the stack, so it is closed by
    // naming its kind.
    WyEventListener::Broadcast("EVENT_POPUP_CLOSE", {ePOPUP::REFOCUS});
    Step(1);
    EXPECT_EQ(Alive("Popup33"), 0u);
    EXPECT_TRUE(back->m_stackPopupCtrl.empty());
}

TEST_F(Popups, ClosingTheBagHowPopupTakesEveryEntryOfItsKindAndKeepsTheOrder)
{
    // The stack becomes how, option, how, ranking. Closing the second "how" popup removes both
    // entries of that kind, and the two others keep their order.
    Open(ePOPUP::REWARD_BAG_OPEN_HOW);
    Open(ePOPUP::OPTION);
    PopupCtrl* how = Open(ePOPUP::REWARD_BAG_OPEN_HOW);
    Open(ePOPUP::RANKING);
    how->Close();
    EXPECT_EQ(Stack(), (std::vector<ePOPUP>{ePOPUP::OPTION, ePOPUP::RANKING}));
}

TEST_F(Popups, ADestroyedPopupLeavesNoEntryAndTheDimBackgroundSitsJustBelowItsPopup)
{
    PopupCtrl* ranking = Open(ePOPUP::RANKING);
    SceneObject* bg = ranking->m_background.Get();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->GetName(), "PopupBackground");
    EXPECT_EQ(bg->GetParent(), ranking->GetSceneObject().GetParent());
    // The background takes the place directly before its popup among the canvas's children: if it
    // is child 4, the popup is child 5.
    EXPECT_EQ(bg->GetSiblingIndex() + 1, ranking->GetSceneObject().GetSiblingIndex());
    // The object is destroyed without Close, so the stack entry and the background have to be
    // cleaned up by the destruction itself.
    SceneObject::Destroy(&ranking->GetSceneObject());
    Step(2);
    EXPECT_TRUE(back->m_stackPopupCtrl.empty());
    EXPECT_EQ(Alive("PopupBackground"), 0u);
}

TEST_F(Popups, TheMessagePopupShowsItsKindsTextAndButtons)
{
    struct Case
    {
        eCOMMON_POPUP kind;
        std::string text;
        bool yesNo, confirm, close;
    };
    // The three rows cover the three button layouts: yes and no with a close button, a
    // confirmation alone, and a close button alone.
    const Case cases[] = {
        {eCOMMON_POPUP::ACCOUNT_DELETE, "Do you really want to delete your account?", true, false, true},
        {eCOMMON_POPUP::ALREADY_LINKED, "This account is already linked.", false, true, false},
        {eCOMMON_POPUP::RETENTION_EXCEEDED, "You can't hold any more of this item.", false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        WyEventListener::Broadcast("EVENT_UI_OPEN_COMMON_POPUP", {c.kind});
        // The popups of earlier rows are left open, so the stack grows and the newest entry is the
        // one to check.
        PopupCtrl* p = back->m_stackPopupCtrl.back().Get();
        EXPECT_EQ(p->m_ePopupType, ePOPUP::COMMON);
        // rfind from position 0 finds the text just at the start, so the table's message may go on
        // after the expected words.
        EXPECT_EQ(p->m_text->GetText().rfind(c.text, 0), 0u)
            << "the string table's text: " << p->m_text->GetText();
        EXPECT_EQ(p->m_rootYesNoButton->ActiveSelf(), c.yesNo);
        EXPECT_EQ(p->m_rootConfirmButton->ActiveSelf(), c.confirm);
        EXPECT_EQ(p->m_objCloseButton->ActiveSelf(), c.close);
    }
    // An id is looked up in the string table, while the message event below shows its string as
    // given, even one that looks like a key.
    WyEventListener::Broadcast("EVENT_UI_OPEN_COMMON_POPUP_WITH_ID", {10228});
    EXPECT_EQ(back->m_stackPopupCtrl.back()->m_text->GetText(), "Not enough gold.");
    WyEventListener::Broadcast("EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE", {std::string("RESULT_FAIL")});
    EXPECT_EQ(back->m_stackPopupCtrl.back()->m_text->GetText(), "RESULT_FAIL");
}

TEST_F(Popups, ConfirmingTheTutorialsEndRecordsItAsksForTheBagSlotsAndSendsItsAnalyticsOnce)
{
    int analytics = 0;
    PopupCtrl::hooks.tutorialCompleteAnalytics = [&] { ++analytics; };
    // Set back to 0, and read later with a fallback of 0, so the 1 found after the confirmation
    // must have been written by it.
    PrefsMgr::Instance().SetInt(PrefsMgr::strTutorialComplete, 0);
    WyEventListener::Broadcast("EVENT_UI_OPEN_COMMON_POPUP", {eCOMMON_POPUP::TUTORIAL_COMPLETE});
    PopupCtrl* p = back->m_stackPopupCtrl.back().Get();
    EXPECT_TRUE(p->m_rootConfirmButton->ActiveSelf());
    EXPECT_FALSE(p->m_objCloseButton->ActiveSelf()) << "only the confirmation ends it";
    p->OnClick_CONFIRM();
    EXPECT_EQ(analytics, 1);
    EXPECT_EQ(PrefsMgr::Instance().GetInt(PrefsMgr::strTutorialComplete, 0), 1);
    EXPECT_EQ(raised->log, Log{"EVENT_NET_SEND_RQ_LOBBY_USER_CHEST"});
    EXPECT_TRUE(back->m_stackPopupCtrl.empty());
    p->OnClick_CONFIRM(); // a second tap while it fades
    EXPECT_EQ(analytics, 1) << "sent once";
}

TEST_F(Popups, YesOnAccountDeletionAsksAndStaysWhileTheQuitConfirmationOpensOnce)
{
    WyEventListener::Broadcast("EVENT_UI_OPEN_COMMON_POPUP", {eCOMMON_POPUP::ACCOUNT_DELETE});
    PopupCtrl* p = back->m_stackPopupCtrl.back().Get();
    // Yes sends the deletion request but leaves the popup on the stack; No closes it.
    p->OnClick_YES();
    Step(1);
    EXPECT_EQ(raised->log, (Log{"EVENT_UI_LOBBY_USER_UNREG"}));
    EXPECT_EQ(back->m_stackPopupCtrl.size(), 1u);
    p->OnClick_NO();
    EXPECT_TRUE(back->m_stackPopupCtrl.empty());

    WyEventListener::Broadcast("EVENT_UI_OPEN_COMMON_POPUP", {eCOMMON_POPUP::QUIT_GAME});
    // The second request is dropped because a quit confirmation is already open. Answering No
    // clears the flag, so a later request can open it again.
    WyEventListener::Broadcast("EVENT_UI_OPEN_COMMON_POPUP", {eCOMMON_POPUP::QUIT_GAME});
    EXPECT_EQ(back->m_stackPopupCtrl.size(), 1u);
    EXPECT_TRUE(back->IsQuitPopupOpen);
    back->m_stackPopupCtrl.back()->OnClick_NO();
    EXPECT_FALSE(back->IsQuitPopupOpen);
}

TEST_F(Popups, TheBackKeyClosesTheTopPopupThenWaitsItsDelay)
{
    Open(ePOPUP::OPTION);
    Open(ePOPUP::REWARD_BAG);
    Open(ePOPUP::EXIT_GAME);
    // The popup was opened by its kind and not as a quit message, so the flag is set by hand to
    // show that the back key clears it on closing.
    back->IsQuitPopupOpen = true;
    back->OnBackKey();
    EXPECT_FALSE(back->IsQuitPopupOpen);
    back->OnBackKey(); // within the delay: ignored
    EXPECT_EQ(Stack(), (std::vector<ePOPUP>{ePOPUP::OPTION, ePOPUP::REWARD_BAG}));
    // An action blocks the key for a short delay. Sixteen frames of 0.02 s make 0.32 s, enough for
    // the next press to count.
    Step(16); // 0.32 s
    back->OnBackKey();
    EXPECT_EQ(Stack(), (std::vector<ePOPUP>{ePOPUP::OPTION}));
    // Closing the reward bag with the key raises these two events in this order; closing the exit
    // popup before it raised none.
    EXPECT_EQ(raised->log,
              (Log{"EVENT_UI_REWARD_BAG_OPENED_ALL", "EVENT_NET_SEND_RQ_LOBBY_USER_INFO_AND_INVENTORY"}));

    Step(16);
    // Two presses are checked in turn, the first with input blocked and the second with the
    // tutorial unfinished. The flag is lowered between them so that the second press is stopped by
    // the tutorial alone.
    PreventInputMgr::IsPreventInput = true;
    back->OnBackKey();
    PreventInputMgr::IsPreventInput = false;
    PrefsMgr::Instance().SetInt(PrefsMgr::strTutorialComplete, 0);
    back->OnBackKey();
    EXPECT_EQ(Stack(), (std::vector<ePOPUP>{ePOPUP::OPTION})) << "blocked input and an unfinished tutorial";
}

TEST_F(Popups, WithNoPopupTheBackKeyActsByTheScreen)
{
    struct Case
    {
        int state, menu;
        bool matchComplete, loading, challengeOver;
        Log raised;
    };
    // Pairs of rows differ in one value to show what decides: state 4 cancels matching unless the
    // match is complete, state 0 depends on the menu, and state 1 on the challenge popup. An empty
    // list means the key does nothing.
    const Case cases[] = {
        {4, 2, false, false, false, {"EVENT_MATCH_CANCEL"}},
        {4, 2, true, false, false, {}},
        {6, 2, false, false, false, {"EVENT_MODE_CLOSE_WAITING_ROOM"}},
        {8, 2, false, true, false, {}},
        {3, 2, false, false, false, {"EVENT_UI_MENU_GO_HOME", "EVENT_GOTO_IDLE"}},
        {0, 2, false, false, false, {"EVENT_POPUP_OPEN_QUIT_GAME"}},
        {0, 1, false, false, false, {"EVENT_UI_MENU_GO_HOME"}},
        {1, 2, false, false, true, {"EVENT_POPUP_CLOSE_CHALLENGE_OVER"}},
        {1, 2, false, false, false, {"EVENT_UI_PAUSE_POPUP_ACTIVATE"}},
        {5, 2, false, false, false, {"EVENT_GAME_RESULT_EXIT"}},
        {9, 2, false, false, false, {"EVENT_GAME_RESULT_EXIT"}},
        {2, 2, false, false, false, {}},
        {10, 2, false, false, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.state);
        raised->log.clear();
        // These functions read the row by reference, so a press sees the values of the current
        // pass. They stay valid as long as the table of cases does.
        back->screen.lobbyState = [&] { return c.state; };
        back->screen.menuState = [&] { return c.menu; };
        back->screen.isMatchComplete = [&] { return c.matchComplete; };
        back->screen.isModeLoading = [&] { return c.loading; };
        back->Popup_ChallengeOverActivated = c.challengeOver;
        back->OnBackKey();
        EXPECT_EQ(raised->log, c.raised);
        EXPECT_EQ(back->m_bInputAllowed, c.raised.empty()) << "the delay follows an action only";
        Step(16);
    }
    // The other screen functions still answer from the last row, which has the same menu and flags
    // as the first. With state 4 put back, the tutorial step is the one difference from the case
    // that cancelled matching.
    MyGlobals::TutorialStep = 1;
    back->screen.lobbyState = [] { return 4; };
    raised->log.clear();
    back->OnBackKey();
    EXPECT_TRUE(raised->log.empty()) << "matching is not cancelled during the tutorial";
}
} // namespace
} // namespace zorvo
