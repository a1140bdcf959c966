/*
 * Drives the busy indicator and the input blocker with direct calls, broadcasts and simulated
 * frames, then compares the events that come back. A recorder component turns popup events and
 * blocker taps into lines of text, so one vector comparison checks both which events came and in
 * what order. Both fixtures share that recorder, and its log keeps growing within a test unless
 * the test clears it. A frame stepped without a length lasts 0.02 s.
 */
#include "engine/core/Runtime.h"
#include "game/core/WyEventListener.h"
#include "game/core/ePOPUP.h"
#include "game/core/ui/ProceedingMgr.h"
#include "game/shell/PreventInputMgr.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zorvo
{
namespace
{
// Records the popup events and the blocker's tap.
class PopupEvents : public Component
{
    ZORVO_CLASS(PopupEvents, Component)

public:
    std::vector<std::string> log;
    void EVENT_UI_OPEN_POPUP(ePOPUP p) { log.push_back("open " + std::string(EnumName(p))); }
    void EVENT_POPUP_CLOSE(ePOPUP p) { log.push_back("close " + std::string(EnumName(p))); }
    void EVENT_ON_CLICK_PREVENT_INPUT() { log.push_back("tap"); }
};
} // namespace
ZORVO_CLASS_INFO(PopupEvents, ZORVO_HANDLER(EVENT_UI_OPEN_POPUP) ZORVO_HANDLER(EVENT_POPUP_CLOSE)
                                  ZORVO_HANDLER(EVENT_ON_CLICK_PREVENT_INPUT))

namespace
{
using Log = std::vector<std::string>;

class Busy : public test::RuntimeTest
{
protected:
    void SetUp() override
    {
        test::RuntimeTest::SetUp();
        // An earlier test may have left waits or a shortened m_fTimeOut on the shared instance, so
        // it is dropped before each test.
        ProceedingMgr::instance.Reset();
        events = SceneObject::Create("events")->AddComponent<PopupEvents>();
        WyEventListener::AddListener(PopupEvents::StaticClass(), events, "EVENT_");
    }
    PopupEvents* events = nullptr;
};

TEST_F(Busy, TheIndicatorShowsOnlyAfterTheDelayAndClosesWhenTheLastWaitEnds)
{
    ProceedingMgr& busy = ProceedingMgr::Instance();
    busy.StartWait(eWAIT::MISSION);
    busy.StartWait(eWAIT::MISSION); // listed once
    Step(5);                        // 0.1 s
    busy.EndWait(eWAIT::MISSION);   // answered in time: never shown
    EXPECT_EQ(events->log, (Log{"close PROCEEDING"}));
    // Another 0.4 s would bring out a show that EndWait had left pending.
    Step(20);
    EXPECT_EQ(events->log, (Log{"close PROCEEDING"}));

    events->log.clear();
    busy.StartWait(eWAIT::ACHIVEMENT);
    busy.StartWait(eWAIT::WORLD_RANKING);
    Step(12); // 0.24 s: both shown
    // 0.1 s was too short and 0.24 s is enough, so the delay lies between them. Each kind raises
    // its own open event, but a single close ends both.
    EXPECT_EQ(events->log, (Log{"open PROCEEDING", "open PROCEEDING"}));
    busy.EndWait(eWAIT::ACHIVEMENT);
    EXPECT_EQ(events->log.size(), 2u) << "another kind is still outstanding";
    busy.EndWait(eWAIT::WORLD_RANKING);
    EXPECT_EQ(events->log.back(), "close PROCEEDING");
    EXPECT_TRUE(busy.m_listWaiting.empty());
}

TEST_F(Busy, EndingOneKindLeavesTheOtherKindsPendingShow)
{
    ProceedingMgr& busy = ProceedingMgr::Instance();
    busy.StartWait(eWAIT::MISSION);
    Step(5);
    // This wait starts 0.1 s after the mission wait, so ending that one must neither raise a close
    // nor cancel the delay that still runs here.
    busy.StartWait(eWAIT::WORLD_RANKING);
    busy.EndWait(eWAIT::MISSION);
    Step(12);
    EXPECT_EQ(events->log, (Log{"open PROCEEDING"})) << "the ranking wait still shows the indicator";
}

TEST_F(Busy, AWaitNothingEndsEndsItselfAfterTheTimeOutEvenAtTimeScaleZero)
{
    ProceedingMgr& busy = ProceedingMgr::Instance();
    busy.m_fTimeOut = 1.0f;
    busy.StartWait(eWAIT::ExistAccountLoginTry);
    Step(15);
    // 0.3 s have passed. With the scale at 0 the next frames still count towards the limit of 1.0
    // s: 0.9 s is short of it, 1.1 s is past it.
    Runtime::Current().GetClock().SetTimeScale(0.0f);
    Step(30); // 0.9 s in all
    EXPECT_EQ(events->log, (Log{"open PROCEEDING"}));
    Step(10);
    EXPECT_EQ(events->log, (Log{"open PROCEEDING", "close PROCEEDING"}));
    EXPECT_TRUE(busy.m_listWaiting.empty());
    Runtime::Current().GetClock().SetTimeScale(1.0f);
}

class Blocker : public Busy
{
};

TEST_F(Blocker, TheLastRequestWinsAndATapRaisesTheClickEvent)
{
    SceneObject* host = SceneObject::Create("PreventInput");
    // The host stays inactive until m_objPreventInput is set, so the component becomes active with
    // its blocker in place.
    host->SetActive(false);
    auto* mgr = host->AddComponent<PreventInputMgr>();
    SceneObject* blocker = SceneObject::Create("blocker");
    blocker->SetActive(false);
    mgr->m_objPreventInput = blocker;
    host->SetActive(true);

    // One false after two trues already unblocks, so requests are not counted.
    for (bool request : {true, true, false, true})
    {
        WyEventListener::Broadcast("EVENT_UI_PREVENT_INPUT", {request});
        EXPECT_EQ(PreventInputMgr::IsPreventInput, request);
        EXPECT_EQ(blocker->ActiveSelf(), request);
    }
    mgr->OnClick_PreventUserInput();
    EXPECT_EQ(events->log, (Log{"tap"}));
    SceneObject::Destroy(host);
    // The flag is static and could outlive its owner. One frame lets the destruction take effect
    // before the check.
    Step(1);
    EXPECT_FALSE(PreventInputMgr::IsPreventInput) << "a destroyed blocker blocks nothing";
}
} // namespace
} // namespace zorvo
