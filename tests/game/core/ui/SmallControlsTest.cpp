// The small controls of the lobby and match screens: one tool tip at a time, the notice ticker's
// timing and queue, background switching with cancellation, the canvas scaling rule, the gauge, the
// snapping list (one page included) and the tiny switches.

#include "engine/core/Runtime.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/CanvasBGMgr.h"
#include "game/core/ui/FillAmountCtrl.h"
#include "game/core/ui/NotiAlarmMgr.h"
#include "game/core/ui/ScrollViewHelpers.h"
#include "game/core/ui/SmallSwitches.h"
#include "game/core/ui/ToolTipCtrl.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zorvo
{
namespace
{
// Drives the small interface controls through simulated 0.02 s frames and checks their public
// state after each wait. Controls that need wiring are built on an inactive object, given their
// fields, and switched on last, so that they start with everything set. Some are driven by direct
// calls, others by events that WyEventListener broadcasts by name. The component declared here
// counts one such event for the button check at the end. Static hooks and loop-local objects are
// put back or destroyed by the test that made them, because they would outlive it otherwise.
class Pressed : public Component
{
    ZORVO_CLASS(Pressed, Component)

public:
    int count = 0;
    void EVENT_TEST_BUTTON() { ++count; }
};
} // namespace
// Registers the method under its name. Both ends rely on that text: the listener is added for
// names starting with "EVENT_", and the button raises the event from a string.
ZORVO_CLASS_INFO(Pressed, ZORVO_HANDLER(EVENT_TEST_BUTTON))

namespace
{
class SmallControls : public test::RuntimeTest
{
protected:
    // A tool tip whose appear control switches a bubble below it.
    ToolTipCtrl* MakeTip(const char* name)
    {
        SceneObject* o = SceneObject::Create(name);
        // Kept off until the appear control and its targets are assigned; adding components to an
        // active object would let them start with null fields.
        o->SetActive(false);
        SceneObject* bubble = SceneObject::Create("Bubble", o);
        auto* appear = o->AddComponent<UIAppearCtrl>();
        appear->m_objAppearTarget = bubble;
        appear->m_objDisableTarget = bubble;
        auto* tip = o->AddComponent<ToolTipCtrl>();
        tip->m_scriptAppearCtrl = appear;
        o->SetActive(true);
        return tip;
    }
    // Reads the bubble's own switch, not whether its parents are on, so it shows exactly what the
    // appear control did.
    static bool BubbleOn(ToolTipCtrl* t) { return t->GetSceneObject().FindChild("Bubble")->ActiveSelf(); }
};

TEST_F(SmallControls, OnlyTheLastActivatedToolTipShowsAndForThreeSeconds)
{
    ToolTipCtrl* a = MakeTip("A");
    ToolTipCtrl* b = MakeTip("B");
    Step(1);
    a->ActivateToolTip(Value(5));
    EXPECT_TRUE(a->IsShowing());
    EXPECT_TRUE(BubbleOn(a));
    Step(50); // 1 s
    // No frame passes between this call and the checks on the first tip: showing one tip hides the
    // other within the same call.
    b->ActivateToolTip();
    EXPECT_FALSE(a->IsShowing());
    EXPECT_FALSE(BubbleOn(a));
    EXPECT_TRUE(b->IsShowing());
    EXPECT_TRUE(BubbleOn(b));
    // The three seconds count from the second activation: 140 frames make 2.8 s, still showing,
    // and 20 more make 3.2 s, gone.
    Step(140); // 2.8 s
    EXPECT_TRUE(b->IsShowing());
    Step(20);
    EXPECT_FALSE(b->IsShowing());
    EXPECT_EQ(a->m_arg.AsInt(), 5) << "the arguments stay for the next showing";
}

TEST_F(SmallControls, TheTickerScrollsLongNoticesAt144UnitsASecondAndDropsNone)
{
    // The three values fit (720 + width) / 144: width 0 gives 5 s, 80 gives about 5.56 s and 1000
    // about 11.94 s. An empty text therefore still takes the time to cross 720 units.
    EXPECT_FLOAT_EQ(NotiAlarmMgr::ScrollSeconds(0.0f), 5.0f);
    EXPECT_NEAR(NotiAlarmMgr::ScrollSeconds(1000.0f), 1720.0f / 720.0f * 5.0f, 1e-4f); // about 11.9 s
    EXPECT_NEAR(NotiAlarmMgr::ScrollSeconds(80.0f), 800.0f / 144.0f, 1e-4f);

    SceneObject* o = SceneObject::Create("Ticker");
    o->SetActive(false);
    auto* ticker = o->AddComponent<NotiAlarmMgr>();
    SceneObject* label = ui::CreateWidget("Text", o);
    ticker->m_text = label->AddComponent<ui::Text>();
    ticker->m_textRectTans = &ui::RectOf(*label);
    o->SetActive(true);
    ticker->Enqueue("first");
    ticker->Enqueue("second");
    ticker->ShowAlarm();
    EXPECT_TRUE(ticker->m_bIsScrolling);
    EXPECT_EQ(ticker->m_text->GetText(), "first");
    ticker->Enqueue("third"); // waits its turn
    // Asking again during a scroll must neither restart it nor skip ahead, so the text and the
    // start position are unchanged below.
    ticker->ShowAlarm();
    EXPECT_EQ(ticker->m_text->GetText(), "first");
    EXPECT_FLOAT_EQ(ui::RectOf(*label).GetAnchoredPosition().x, ticker->m_fStartPos);
    // The path is symmetric about zero, which is why the label is expected near x = 0 at half
    // time.
    EXPECT_FLOAT_EQ(ticker->m_fTargetPos, -ticker->m_fStartPos);
    // Works the text width back from the start position, which lies half a screen plus half the
    // width from the centre: a start 100 beyond kHalfScreen means a width of 200. This avoids
    // assuming any font metrics.
    const float seconds =
        NotiAlarmMgr::ScrollSeconds(2.0f * (ticker->m_fStartPos - NotiAlarmMgr::kHalfScreen));
    // Rounded up, since a scroll ending inside a frame is only seen once that frame has run: 5.01
    // s needs 251 frames, not 250.
    const int frames = static_cast<int>(std::ceil(seconds / 0.02f));
    Step(frames / 2); // half way across
    EXPECT_NEAR(ui::RectOf(*label).GetAnchoredPosition().x, 0.0f, ticker->m_fStartPos * 0.05f);
    // The rest of the frames plus one spare. Subtracting frames / 2 instead of halving again keeps
    // the total right for an odd count.
    Step(frames - frames / 2 + 1);
    EXPECT_EQ(ticker->m_text->GetText(), "second") << "the next starts as the first ends";
    Step(frames + 10);
    EXPECT_EQ(ticker->m_text->GetText(), "third");
    // The 600 extra frames are 12 s of slack for the last notice to finish. Then the queue is
    // empty and the label is switched off.
    Step(frames + 600);
    EXPECT_FALSE(ticker->m_bIsScrolling);
    EXPECT_TRUE(ticker->m_queneNotice.empty());
    EXPECT_FALSE(label->ActiveSelf());
}

TEST_F(SmallControls, ANewerBackgroundRequestCancelsAPendingOne)
{
    SceneObject* o = SceneObject::Create("Backgrounds");
    o->SetActive(false);
    auto* bg = o->AddComponent<CanvasBGMgr>();
    std::vector<SceneObject*> pictures;
    // The order matters: the checks expect HOME to light the first entry of m_arrBackground.
    for (const char* n : {"Home", "Result", "Match"})
    {
        pictures.push_back(SceneObject::Create(n, o));
        bg->m_arrBackground.emplace_back(pictures.back());
    }
    o->SetActive(true);
    // The second value is the delay in seconds. This request is due at 0.5 s, and the undelayed
    // one that follows has to cancel it. The 50 frames run to 1 s, so a request that survived
    // would have switched to Result by then.
    WyEventListener::Broadcast("EVENT_UI_ACTIVATE_BACKGROUND", {eBACKGROUND::RESULT, 0.5f});
    WyEventListener::Broadcast("EVENT_UI_ACTIVATE_BACKGROUND", {eBACKGROUND::HOME, 0.0f});
    Step(50);
    EXPECT_TRUE(pictures[0]->ActiveSelf());
    EXPECT_FALSE(pictures[1]->ActiveSelf());
    EXPECT_FALSE(pictures[2]->ActiveSelf());
    // NONE matches no picture and switches off whichever is showing.
    WyEventListener::Broadcast("EVENT_UI_ACTIVATE_BACKGROUND", {eBACKGROUND::NONE, 0.0f});
    Step(1);
    for (SceneObject* p : pictures)
        EXPECT_FALSE(p->ActiveSelf());
}

TEST_F(SmallControls, ScreensNarrowerThanNineBySixteenExpandTheOthersShrink)
{
    // The rule compares width / height with 9 / 16 = 0.5625. 1080 x 2340 is about 0.46 and
    // expands; 1080 x 1920 is exactly 0.5625 and already counts as not narrower.
    EXPECT_EQ(CanvasScaleAssistance::MatchModeFor({1080, 2340}), ui::ScreenMatchMode::Expand);
    EXPECT_EQ(CanvasScaleAssistance::MatchModeFor({1080, 1920}), ui::ScreenMatchMode::Shrink);
    EXPECT_EQ(CanvasScaleAssistance::MatchModeFor({1920, 1080}), ui::ScreenMatchMode::Shrink);
    // A static hook that replaces the real screen size. It must be cleared at the end, or later
    // tests in the process would see this screen too.
    CanvasScaleAssistance::screenSize = [] { return glm::vec2(1080, 2340); };
    SceneObject* o = SceneObject::Create("Canvas");
    o->SetActive(false);
    auto* scaler = o->AddComponent<ui::CanvasScaler>();
    // Starts from a different mode, so the check below proves that the component set it on
    // activation; no frame is stepped.
    scaler->scaleMode = ui::ScaleMode::ConstantPixelSize;
    o->AddComponent<CanvasScaleAssistance>();
    o->SetActive(true);
    EXPECT_EQ(scaler->scaleMode, ui::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->screenMatchMode, ui::ScreenMatchMode::Expand);
    CanvasScaleAssistance::screenSize = nullptr;
}

TEST_F(SmallControls, TheGaugeRunsToItsTargetOverPhysicsStepsAndShowsTheFullOverlay)
{
    SceneObject* o = SceneObject::Create("Gauge");
    o->SetActive(false);
    auto* gauge = o->AddComponent<FillAmountCtrl>();
    gauge->m_imgProgress = SceneObject::Create("Fill", o)->AddComponent<ui::Image>();
    gauge->m_imgProgressFull = SceneObject::Create("Full", o)->AddComponent<ui::Image>();
    o->SetActive(true);
    gauge->ActivateFullGauge(false);
    // The arguments are start, target, duration in seconds and whether to wait first. Going from
    // 0.2 to 1.0 in 1 s gives 0.2 + 0.8 * 0.5 = 0.6 after 25 steps; the tolerance of 0.03 covers
    // about one step of 0.016 either way.
    gauge->RefreshFillAmount(0.2f, 1.0f, 1.0f, false);
    Step(25); // 0.5 s of 0.02 s steps
    EXPECT_NEAR(gauge->m_imgProgress->GetFillAmount(), 0.6f, 0.03f);
    EXPECT_FALSE(gauge->m_imgProgressFull->GetSceneObject().ActiveSelf());
    Step(30);
    EXPECT_FLOAT_EQ(gauge->m_imgProgress->GetFillAmount(), 1.0f);
    EXPECT_TRUE(gauge->m_imgProgressFull->GetSceneObject().ActiveSelf());

    gauge->ActivateFullGauge(false);
    // Start equals target, so there is nothing to run: fill and overlay are right when the call
    // returns, before any step.
    gauge->RefreshFillAmount(1.0f, 1.0f, 1.0f, false); // full at once
    EXPECT_FLOAT_EQ(gauge->m_imgProgress->GetFillAmount(), 1.0f);
    EXPECT_TRUE(gauge->m_imgProgressFull->GetSceneObject().ActiveSelf());
    // While it waits, the image keeps its old fill of 1.0 rather than jumping to the new start of
    // 0.0. After 20 steps (0.4 s) it is still waiting; after 50 (1 s) the 0.5 s wait and the 0.2 s
    // run are both over.
    gauge->RefreshFillAmount(0.0f, 0.5f, 0.2f, true); // the delay first
    Step(20);
    EXPECT_FLOAT_EQ(gauge->m_imgProgress->GetFillAmount(), 1.0f) << "still waiting its half second";
    Step(30);
    EXPECT_FLOAT_EQ(gauge->m_imgProgress->GetFillAmount(), 0.5f);
}

TEST_F(SmallControls, TheSnappingListSettlesOnTheNearestPageAndOnePageStaysPut)
{
    // Three pages rest at 0, 0.5 and 1, a spacing of 1 / (pages - 1). A single page would make
    // that a division by zero, hence the NaN check below.
    for (const int pages : {3, 1})
    {
        SCOPED_TRACE(pages);
        SceneObject* barObject = SceneObject::Create("Bar");
        auto* bar = barObject->AddComponent<ui::Scrollbar>();
        SceneObject* o = SceneObject::Create("Pages");
        o->SetActive(false);
        std::vector<SceneObject*> children;
        for (int i = 0; i < pages; ++i)
            children.push_back(SceneObject::Create("Page" + std::to_string(i), o));
        auto* swipe = o->AddComponent<ScrollViewSwipe>();
        swipe->m_objScrollBar = barObject;
        bool held = true;
        // Stands in for the real pointer. It refers to a variable of this loop round, so the
        // object holding it must be destroyed before the round ends.
        swipe->isPointerHeld = [&held] { return held; };
        o->SetActive(true);
        // 0.4 lies between pages and is nearest to 0.5. The bar is moved while the pointer is
        // held, because snapping begins on release.
        bar->SetValue(0.4f);
        Step(1);
        held = false;
        Step(60);
        const float expected = pages == 3 ? 0.5f : 0.0f;
        EXPECT_NEAR(bar->GetValue(), expected, 1e-3f);
        EXPECT_FALSE(std::isnan(bar->GetValue()));
        const size_t focused = pages == 3 ? 1 : 0;
        // The page in focus ends at full scale and the others at 0.7. With one page, that page is
        // the one in focus.
        for (size_t i = 0; i < children.size(); ++i)
            EXPECT_NEAR(children[i]->GetTransform().GetLocalScale().x, i == focused ? 1.0f : 0.7f, 1e-2f);
        SceneObject::Destroy(o);
        SceneObject::Destroy(barObject);
        // Gives the destruction a frame to complete before the next round creates objects of the
        // same names.
        Step(1);
    }
}

TEST_F(SmallControls, TheTinySwitchesDelayFlipAndRaise)
{
    SceneObject* target = SceneObject::Create("Target");
    SceneObject* o = SceneObject::Create("Activator");
    o->SetActive(false);
    auto* activator = o->AddComponent<ObjActivator>();
    activator->m_objTarget = target;
    // 0.5 s is 25 frames. The checks fall at frames 24 and 26, leaving out the frame on which
    // rounding could go either way.
    activator->m_fDelay = 0.5f;
    o->SetActive(true);
    EXPECT_FALSE(target->ActiveSelf());
    Step(24);
    EXPECT_FALSE(target->ActiveSelf());
    Step(2);
    EXPECT_TRUE(target->ActiveSelf());

    SceneObject* p = SceneObject::Create("Toggle");
    p->SetActive(false);
    auto* toggle = p->AddComponent<OnOffByClick>();
    SceneObject* panel = SceneObject::Create("Panel");
    toggle->m_obj = panel;
    p->SetActive(true);
    // Activation alone switches the panel off, so the first click turns it on.
    EXPECT_FALSE(panel->ActiveSelf());
    toggle->OnClick();
    EXPECT_TRUE(panel->ActiveSelf());
    toggle->OnClick();
    EXPECT_FALSE(panel->ActiveSelf());

    auto* pressed = SceneObject::Create("Pressed")->AddComponent<Pressed>();
    WyEventListener::AddListener(Pressed::StaticClass(), pressed, "EVENT_");
    auto* button = SceneObject::Create("Button")->AddComponent<ButtonCtrl>();
    button->OnClick(); // no event named: nothing
    button->strMethodName = "EVENT_TEST_BUTTON";
    button->OnClick();
    // One count covers both presses: the one made before the name was set must have raised
    // nothing.
    EXPECT_EQ(pressed->count, 1);
}
} // namespace
} // namespace zorvo
