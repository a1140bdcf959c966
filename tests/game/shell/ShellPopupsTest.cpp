#include "game/shell/ShellPopups.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/shell/BackButtonMgr.h"
#include "game/shell/PopupMgr.h"
#include "game/shell/Popup_NetworkDisconnection.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zorvo
{
namespace
{
// The shell's popups as the game builds them, opened through the popup manager.
class ShellPopups : public test::RuntimeTest
{
protected:
    void SetUp() override
    {
        test::RuntimeTest::SetUp();
        PrefsMgr::UseStore(nullptr);
        BackButtonMgr::instance.Reset();
        PopupCtrl::hooks = {};
        PopupCtrl::hooks.textById = [](int id)
        {
            return id == Popup_NetworkDisconnection::kTextRemainTime ? std::string("Retrying in {0} s")
                                                                     : "text " + std::to_string(id);
        };
        Popup_NetworkDisconnection::hooks = {};
        Popup_NetworkDisconnection::hooks.durationWaitPong = [] { return 3.0f; };
        Popup_NetworkDisconnection::hooks.isIngame = [this] { return ingame; };
        Popup_NetworkDisconnection::hooks.userWantToRetry = [this] { ++retries; };
        Popup_NetworkDisconnection::hooks.goBackToTitle = [this] { ++titles; };
        SceneObject::Create(PopupMgr::kCanvasName);
        mgr = SceneObject::Create("PopupMgr")->AddComponent<PopupMgr>();
        RegisterShellPopups(Runtime::Current(), *mgr);
        BackButtonMgr::Instance().Initialize();
        Step(1);
    }
    void TearDown() override
    {
        PopupCtrl::hooks = {};
        Popup_NetworkDisconnection::hooks = {};
        Runtime::Current().GetClock().SetTimeScale(1.0f);
        test::RuntimeTest::TearDown();
    }
    Popup_NetworkDisconnection* OpenDisconnection()
    {
        WyEventListener::Broadcast("EVENT_UI_OPEN_POPUP", {ePOPUP::NETWORK_DISCONNECTION});
        PopupCtrl* top = BackButtonMgr::Instance().m_stackPopupCtrl.back().Get();
        return top->GetSceneObject().GetComponent<Popup_NetworkDisconnection>();
    }
    static bool On(const Handle<SceneObject>& o) { return o->ActiveSelf(); }
    std::string Remain(Popup_NetworkDisconnection* p) { return p->m_textRemainTime->GetText(); }

    PopupMgr* mgr = nullptr;
    bool ingame = false;
    int retries = 0, titles = 0;
};

TEST_F(ShellPopups, TheCountdownRunsInRealTimeThenOffersRetryAndExit)
{
    Runtime::Current().GetClock().SetTimeScale(0.0f); // the game paused by the rival-left popup
    Popup_NetworkDisconnection* p = OpenDisconnection();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Remain(p), "Retrying in 3 s");
    EXPECT_FALSE(On(p->m_arrObjBtn[0]));
    EXPECT_TRUE(On(p->m_arrObjFirstTry[0]));
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i)
    {
        Step(40); // 0.8 s more: 2.2, 1.4, 0.6 and -0.2 s left
        shown.push_back(Remain(p));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Retrying in 2 s", "Retrying in 1 s", "Retrying in 1 s",
                                               "Retrying in 0 s"}));
    EXPECT_TRUE(On(p->m_arrObjBtn[0]) && On(p->m_arrObjBtn[1]));
    EXPECT_FALSE(On(p->m_ObjBtnExitOnly));

    p->m_arrObjBtn[0]->GetComponent<ui::Button>()->Click(); // Retry
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(On(p->m_arrObjBtn[0]));
    EXPECT_FALSE(On(p->m_arrObjFirstTry[0]));
    EXPECT_TRUE(On(p->m_arrObjContinuousTry[0]));
    ingame = true;
    Step(200);
    EXPECT_TRUE(On(p->m_ObjBtnExitOnly)) << "during a match only the single Exit";
    EXPECT_FALSE(On(p->m_arrObjBtn[0]));
    p->m_ObjBtnExitOnly->GetComponent<ui::Button>()->Click();
    EXPECT_EQ(titles, 1);
}

TEST_F(ShellPopups, ALinkOffJumpsToTheDecisionAndTheCloseEventClosesThePopup)
{
    Popup_NetworkDisconnection* p = OpenDisconnection();
    Step(5);
    WyEventListener::Broadcast("EVENT_SERVER_LINK_OFF");
    EXPECT_EQ(Remain(p), "text 50418");
    EXPECT_TRUE(On(p->m_arrObjBtn[0]));
    Step(200);
    EXPECT_EQ(Remain(p), "text 50418") << "the countdown stopped";
    WyEventListener::Broadcast("EVENT_POPUP_CLOSE", {ePOPUP::REFOCUS});
    EXPECT_EQ(BackButtonMgr::Instance().m_stackPopupCtrl.size(), 1u);
    WyEventListener::Broadcast("EVENT_POPUP_CLOSE", {ePOPUP::NETWORK_DISCONNECTION});
    EXPECT_TRUE(BackButtonMgr::Instance().m_stackPopupCtrl.empty());
    Step(60);
    EXPECT_EQ(
        Runtime::Current().FindObject(std::string(PopupMgr::kCanvasName) + "/Popup_NetworkDisconnection"),
        nullptr);
}

TEST_F(ShellPopups, TheMessagePopupsButtonsAnswerThroughItsController)
{
    WyEventListener::Broadcast("EVENT_UI_OPEN_COMMON_POPUP", {eCOMMON_POPUP::BAG_SLOT_FULL});
    PopupCtrl* p = BackButtonMgr::Instance().m_stackPopupCtrl.back().Get();
    EXPECT_EQ(p->m_text->GetText(), "text 10303");
    EXPECT_TRUE(On(p->m_rootYesNoButton));
    EXPECT_FALSE(On(p->m_rootConfirmButton));
    p->m_rootYesNoButton->FindChild("No")->GetComponent<ui::Button>()->Click();
    EXPECT_TRUE(BackButtonMgr::Instance().m_stackPopupCtrl.empty());
}
} // namespace
} // namespace zorvo
