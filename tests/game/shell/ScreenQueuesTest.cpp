/*
 * Checks the dialog queue, the message box queue and the state machine that switches panels. Tests
 * feed them by broadcasts or the static Messagebox call and then run frames with Step, because a
 * request is taken up on a later frame, while a click or a deactivate hides its box or dialog at
 * once. Dialogs and message boxes follow the same rule: one is shown and the rest wait in the
 * order asked. The state machine raises dialog events as it enters and leaves its match and result
 * states; those are recorded here, not shown.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/ZorvoUIMsgboxManager.h"
#include "game/shell/ZorvoUIDialogManager.h"
#include "game/shell/ZorvoUIManager.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zorvo
{
namespace
{
using DialogType = ZorvoUIDialogBase::Type;

// A dialog that records its activations and shows its root.
class ProbeDialog : public ZorvoUIDialogBase
{
    ZORVO_CLASS(ProbeDialog, ZorvoUIDialogBase)

public:
    int activations = 0;
    // Counts calls with true and with false alike, so the count tells how often the manager called
    // it, not how often the dialog appeared.
    void Activate(bool isActive) override
    {
        ++activations;
        if (SceneObject* r = root.Get())
            r->SetActive(isActive);
    }
};

// Records the dialog events the screen machine raises.
class DialogEvents : public Component
{
    ZORVO_CLASS(DialogEvents, Component)

public:
    // Points at the fixture's list and is used without a null check, so it must be set before the
    // component is registered as a listener.
    std::vector<std::string>* out = nullptr;
    // The sign tells opening from closing, so entering the match state logs "+MATCHING" and
    // leaving it logs "-MATCHING".
    void EVENT_UI_DIALOG_ACTIVATE(DialogType t) { out->push_back("+" + std::string(EnumName(t))); }
    void EVENT_UI_DIALOG_DEACTIVATE(DialogType t) { out->push_back("-" + std::string(EnumName(t))); }
};
} // namespace
ZORVO_CLASS_INFO(ProbeDialog)
ZORVO_CLASS_INFO(DialogEvents,
                 ZORVO_HANDLER(EVENT_UI_DIALOG_ACTIVATE) ZORVO_HANDLER(EVENT_UI_DIALOG_DEACTIVATE))

namespace
{
class DialogQueue : public test::RuntimeTest
{
protected:
    // The dialog component sits on a holder and switches a child named "root", which starts
    // hidden. The component's own object therefore stays active while the dialog is not shown.
    // Both tests add their dialogs before they add the manager to the parent.
    ProbeDialog* AddDialog(SceneObject* parent, DialogType type)
    {
        SceneObject* holder = SceneObject::Create(std::string(EnumName(type)), parent);
        SceneObject* root = SceneObject::Create("root", holder);
        root->SetActive(false);
        auto* d = holder->AddComponent<ProbeDialog>();
        d->typeDialog = type;
        d->root = root;
        return d;
    }
    bool Shown(const ProbeDialog* d) { return d->root->ActiveSelf(); }
};

TEST_F(DialogQueue, DialogsShowOneAtATimeInTheOrderAskedAndDeactivateClosesTheShownOneWhateverTheType)
{
    SceneObject* holder = SceneObject::Create("Dialogs");
    ProbeDialog* matching = AddDialog(holder, DialogType::MATCHING);
    ProbeDialog* result = AddDialog(holder, DialogType::GAME_RESULT);
    auto* mgr = holder->AddComponent<ZorvoUIDialogManager>();

    // Sent first to show that a deactivate with nothing on screen is not remembered and does not
    // close the dialog asked for next.
    WyEventListener::Broadcast("EVENT_UI_DIALOG_DEACTIVATE", {DialogType::MATCHING}); // nothing shown: no-op
    WyEventListener::Broadcast("EVENT_UI_DIALOG_ACTIVATE", {DialogType::MATCHING});
    WyEventListener::Broadcast("EVENT_UI_DIALOG_ACTIVATE", {DialogType::GAME_RESULT});
    Step(1);
    EXPECT_TRUE(Shown(matching));
    EXPECT_FALSE(Shown(result));
    Step(3);
    EXPECT_EQ(result->activations, 0) << "the second waits while the first is shown";

    WyEventListener::Broadcast("EVENT_UI_DIALOG_DEACTIVATE", {DialogType::GAME_RESULT});
    EXPECT_FALSE(Shown(matching)) << "deactivate closes the shown dialog, whatever type it names";
    // The shown dialog has already left the list, so the one entry is GAME_RESULT, still waiting
    // although the event named it.
    EXPECT_EQ(mgr->listDialogType.size(), 1u);
    Step(1); // the slot clears
    EXPECT_EQ(result->activations, 0);
    Step(1); // the next dialog follows one frame later
    EXPECT_TRUE(Shown(result));
    // MATCHING was shown and hidden, yet the count is 1: the manager hides a dialog through its
    // root and not by calling Activate with false.
    EXPECT_EQ(matching->activations, 1);
}

TEST_F(DialogQueue, ATypeWithoutADialogIsDroppedAndTheQueueGoesOn)
{
    SceneObject* holder = SceneObject::Create("Dialogs");
    ProbeDialog* result = AddDialog(holder, DialogType::GAME_RESULT);
    auto* mgr = holder->AddComponent<ZorvoUIDialogManager>();

    WyEventListener::Broadcast("EVENT_UI_DIALOG_ACTIVATE", {DialogType::TRAIN_RESULT});
    WyEventListener::Broadcast("EVENT_UI_DIALOG_ACTIVATE", {DialogType::GAME_RESULT});
    // One frame is enough for both requests: the type without a dialog is dropped and the next one
    // is shown in the same frame, which leaves the list empty.
    Step(1);
    EXPECT_TRUE(Shown(result));
    EXPECT_TRUE(mgr->listDialogType.empty());
}

// A message box with its three buttons and two texts, as a scene would carry it.
class MessageBoxes : public test::RuntimeTest
{
protected:
    void SetUp() override
    {
        test::RuntimeTest::SetUp();
        SceneObject* boxObject = SceneObject::Create("Msgbox");
        auto button = [&](const char* name)
        { return SceneObject::Create(name, boxObject)->AddComponent<ui::Button>(); };
        okButton = button("OK");
        cancelButton = button("Cancel");
        centreButton = button("OK_Center");
        message = SceneObject::Create("Message", boxObject)->AddComponent<ui::Text>();
        caption = SceneObject::Create("Caption", boxObject)->AddComponent<ui::Text>();
        // The box is added to an inactive object so that its buttons and texts are assigned before
        // Awake runs.
        boxObject->SetActive(false);
        box = boxObject->AddComponent<ZorvoUIMsgbox>();
        box->buttonOK = okButton;
        box->buttonCancel = cancelButton;
        box->buttonOK_Center = centreButton;
        box->textMessage = message;
        box->textCaption = caption;
        boxObject->SetActive(true); // Awake hooks the buttons
        // Hidden again, so that a box seen later was shown by the manager.
        boxObject->SetActive(false);
        auto* mgr = SceneObject::Create("MsgboxMgr")->AddComponent<ZorvoUIMsgboxManager>();
        mgr->msgBox = box;
    }
    bool Visible(const ui::Button* b) { return b->GetSceneObject().ActiveSelf(); }

public:
    ZorvoUIMsgbox* box = nullptr;
    // These are public because the test below writes &MessageBoxes::okButton. A test class derives
    // from the fixture, and C++ does not let a derived class form a pointer to a protected member
    // through the base's name.
    ui::Button *okButton = nullptr, *cancelButton = nullptr, *centreButton = nullptr;
    ui::Text *message = nullptr, *caption = nullptr;
    std::vector<std::string> answers;
    // Builds a callback that adds the tag and the answer to the list, such as "first:OK". It keeps
    // a pointer to the fixture, so it must not be called after the test has ended.
    ZorvoUIMsgbox::Callback Record(const std::string& tag)
    {
        return [this, tag](ZorvoUIMsgbox::Param p)
        { answers.push_back(tag + ":" + std::string(EnumName(p))); };
    }
};

TEST_F(MessageBoxes, EachTypeShowsItsButtonsAndEachButtonAnswersWithItsValue)
{
    struct Case
    {
        ZorvoUIMsgbox::Type type;
        bool ok, cancel, centre;
        // A pointer to a member, not to a button, so a row can name the button before the
        // fixture's buttons are known; this->* picks the real one when it is pressed.
        ui::Button* MessageBoxes::*press;
        std::string answer;
    };
    const Case cases[] = {
        {ZorvoUIMsgbox::Type::OK, false, false, true, &MessageBoxes::centreButton, "a:OK"},
        {ZorvoUIMsgbox::Type::OK_CANCEL, true, true, false, &MessageBoxes::okButton, "a:OK"},
        {ZorvoUIMsgbox::Type::OK_CANCEL, true, true, false, &MessageBoxes::cancelButton, "a:CANCEL"},
    };
    for (const Case& c : cases)
    {
        answers.clear();
        ZorvoUIMsgboxManager::Messagebox(c.type, "Update needed", "NOTICE", true, Record("a"));
        Step(1);
        SCOPED_TRACE(std::string(EnumName(c.type)) + " " + c.answer);
        ASSERT_TRUE(box->GetSceneObject().ActiveSelf());
        EXPECT_EQ(Visible(okButton), c.ok);
        EXPECT_EQ(Visible(cancelButton), c.cancel);
        EXPECT_EQ(Visible(centreButton), c.centre);
        EXPECT_EQ(message->GetText(), "Update needed");
        EXPECT_EQ(caption->GetText(), "NOTICE");
        (this->*c.press)->Click();
        // No frame runs between the click and these checks, so the box hides and answers within
        // the click itself.
        EXPECT_FALSE(box->GetSceneObject().ActiveSelf());
        EXPECT_EQ(answers, (std::vector<std::string>{c.answer}));
        (this->*c.press)->Click();
        EXPECT_EQ(answers.size(), 1u) << "an answered box answers once";
        // Gives the manager a frame to finish with this box before the next pass asks for another.
        Step(1);
    }
}

TEST_F(MessageBoxes, BoxesRaisedTogetherQueueFirstInFirstOutAndNoAnswerIsLost)
{
    // Both are raised before a frame runs. If the second replaced the first, the first callback
    // would be lost and the answers below would hold one entry.
    ZorvoUIMsgboxManager::Messagebox(ZorvoUIMsgbox::Type::OK, "first", "A", true, Record("first"));
    ZorvoUIMsgboxManager::Messagebox(ZorvoUIMsgbox::Type::OK_CANCEL, "second", "B", false, Record("second"));
    Step(1);
    EXPECT_EQ(message->GetText(), "first");
    // Fifty frames of 0.02 s make one second, so waiting does not move the queue on; an answer
    // does.
    Step(50); // a second later the first is still shown, unanswered
    EXPECT_EQ(message->GetText(), "first");
    centreButton->Click();
    Step(1);
    EXPECT_EQ(message->GetText(), "second");
    // The second box was asked for with false and the first with true, so the setting belongs to
    // the request and changes with it.
    EXPECT_FALSE(box->isModal);
    cancelButton->Click();
    EXPECT_EQ(answers, (std::vector<std::string>{"first:OK", "second:CANCEL"}));
}

// The screen machine with every panel present (or the older channel panel absent).
class ScreenStates : public test::RuntimeTest
{
protected:
    ZorvoUIManager* Make(bool withChannel)
    {
        SceneObject* host = SceneObject::Create("UIManager");
        // Kept inactive until the panels, the functions and the recorder are in place, because the
        // manager uses them as soon as it is switched on.
        host->SetActive(false);
        auto* mgr = host->AddComponent<ZorvoUIManager>();
        const char* names[] = {"bgResult", "main", "title", "menu", "load", "play", "channel", "carousel"};
        // Runs in parallel with the names above: entry i of one belongs to entry i of the other,
        // so a new panel must be added to both at the same position.
        Handle<SceneObject>* slots[] = {&mgr->m_objBG_Result, &mgr->uiMain,      &mgr->uiMainTitle,
                                        &mgr->uiMainMenu,     &mgr->uiLoad,      &mgr->uiPlay,
                                        &mgr->uiChannel,      &mgr->uiChannelMgr};
        for (size_t i = 0; i < std::size(names); ++i)
        {
            // Skipping the panel leaves the manager's handle empty, which is how it learns that
            // the older channel panel is absent.
            if (!withChannel && std::string(names[i]) == "channel")
                continue;
            SceneObject* o = SceneObject::Create(names[i]);
            o->SetActive(false);
            panels.push_back(o);
            *slots[i] = o;
        }
        // The four functions write into the same list as the dialog events, so a test can check
        // the order between them.
        mgr->playInitialize = [this] { calls.push_back("init"); };
        mgr->titleEnableExp = [this] { calls.push_back("exp"); };
        mgr->titleEnableStar = [this] { calls.push_back("star"); };
        mgr->mainMenuActivate = [this](bool main) { calls.push_back(main ? "menu-main" : "menu-other"); };
        auto* events = SceneObject::Create("events")->AddComponent<DialogEvents>();
        events->out = &calls;
        WyEventListener::AddListener(DialogEvents::StaticClass(), events, "EVENT_");
        host->SetActive(true);
        return mgr;
    }
    // The names of the panels that are on, in the fixture's order.
    std::string On()
    {
        std::string out;
        // The handle is tested first, so a panel that no longer exists is passed over.
        for (const Handle<SceneObject>& p : panels)
            if (p && p->ActiveSelf())
                out += (out.empty() ? "" : " ") + p->GetName();
        return out;
    }
    std::vector<Handle<SceneObject>> panels;
    std::vector<std::string> calls;
};

using State = ZorvoUIManager::State;

TEST_F(ScreenStates, EachStateSwitchesItsPanelsAndLeavingItUndoesItsExit)
{
    ZorvoUIManager* mgr = Make(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"init"})) << "the match screen initialises when created";
    EXPECT_EQ(On(), "") << "panels are switched on once and off again when created";
    Step(1);
    EXPECT_EQ(On(), "main title menu");
    struct Case
    {
        State state;
        std::string on;                 // after entry
        std::vector<std::string> calls; // exit of the previous state, then entry
    };
    // The rows form one walk, and each starts from the state above it. Going from MATCH to RESULT
    // shows the order: the old state's "-MATCHING" comes before the new state's "+GAME_RESULT".
    const Case cases[] = {
        {State::CHANNEL, "bgResult main title menu channel", {"star", "menu-other"}},
        {State::LOAD, "bgResult load", {}},
        {State::PLAY, "play", {}},
        {State::MATCH, "bgResult", {"+MATCHING"}},
        {State::RESULT, "bgResult", {"-MATCHING", "+GAME_RESULT"}},
        {State::MAIN, "main title menu", {"-GAME_RESULT", "exp", "menu-main"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(EnumName(c.state)));
        calls.clear();
        WyEventListener::Broadcast("EVENT_UI_STATE", {c.state});
        Step(1);
        EXPECT_EQ(On(), c.on);
        EXPECT_EQ(calls, c.calls);
        // One routine means that the old state's routine has ended and was not left running beside
        // the new one.
        EXPECT_EQ(mgr->CountRunningRoutines(), 1u);
    }
}

TEST_F(ScreenStates, StatesWithoutARoutineAreIgnoredAndTheMachineKeepsSwitching)
{
    ZorvoUIManager* mgr = Make(false);
    Step(1);
    // These numbers have no state routine. The machine stays in MAIN with its one routine, so the
    // later change to CHANNEL still works.
    for (int stray : {6, 7, 12, -1})
    {
        WyEventListener::Broadcast("EVENT_UI_STATE", {stray});
        Step(1);
        EXPECT_EQ(mgr->GetState(), State::MAIN);
        EXPECT_EQ(mgr->CountRunningRoutines(), 1u);
    }
    WyEventListener::Broadcast("EVENT_UI_STATE", {State::CHANNEL});
    Step(1);
    EXPECT_EQ(On(), "bgResult main title menu carousel") << "without the older channel panel, the carousel";
    WyEventListener::Broadcast("EVENT_UI_STATE", {State::PLAY});
    Step(1);
    // Leaving CHANNEL switches off the background and the carousel, but main, title and menu are
    // still on. In the full walk above, LOAD came between and they were already off before PLAY.
    EXPECT_EQ(On(), "main title menu play");
}
} // namespace
} // namespace zorvo
