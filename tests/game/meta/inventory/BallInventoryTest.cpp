// The ball screens on a frame stepper with a hand-made ball table: the rules on ids, levels and
// cards; the stat arithmetic; the equip swap rule and its one further request; the ball button's
// refresh in its variants, the lobby tour's tag and its taps; the tabbed bar's tool tips; the
// detail panel's upgrade condition, its upgrade through the server and its gauges.

#include "game/meta/inventory/BallInventory.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/ePOPUP.h"
#include "game/core/ui/FillAmountCtrl.h"
#include "game/core/ui/ScreenKit.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoTableManager.h"
#include "game/shell/ball/BallBtnCtrl.h"
#include "game/shell/ball/BallInfoCtrl.h"
#include "game/shell/ball/BallInvenMgr.h"
#include "tests/support/RuntimeFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace zorvo::test
{
class BallEar : public Component
{
    ZORVO_CLASS(BallEar, Component)
public:
    std::vector<std::string> heard;
    void EVENT_NET_SEND_RQ_LOBBY_EQUIP_BOWL(int ball, int slot)
    {
        heard.push_back("equip " + std::to_string(ball) + " " + std::to_string(slot));
    }
    void EVENT_NET_SEND_RQ_LOBBY_UPGRADE_BOWL(int ball)
    {
        heard.push_back("upgrade " + std::to_string(ball));
    }
    void EVENT_UI_BOWLINVEN_BOWL_SELECTED() { heard.push_back("selected"); }
    void EVENT_UI_OPEN_POPUP(ePOPUP kind) { heard.push_back("popup " + std::string(EnumName(kind))); }
    void EVENT_TUTORIAL_SET_BOWL_INDEX(int index) { heard.push_back("tour index " + std::to_string(index)); }
    void EVENT_TUTORIAL_WAIT_DONE() { heard.push_back("tour wait done"); }
    void EVENT_TUTORIAL_BUTTON_CLICKED(int step) { heard.push_back("tour click " + std::to_string(step)); }
    void EVENT_NOT_ENOUGH_COIN() { heard.push_back("not enough coin"); }
    std::vector<std::string> Take() { return std::exchange(heard, {}); }

protected:
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
};
// clang-format off
ZORVO_CLASS_INFO(BallEar,
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_EQUIP_BOWL)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_UPGRADE_BOWL)
    ZORVO_HANDLER(EVENT_UI_BOWLINVEN_BOWL_SELECTED)
    ZORVO_HANDLER(EVENT_UI_OPEN_POPUP)
    ZORVO_HANDLER(EVENT_TUTORIAL_SET_BOWL_INDEX)
    ZORVO_HANDLER(EVENT_TUTORIAL_WAIT_DONE)
    ZORVO_HANDLER(EVENT_TUTORIAL_BUTTON_CLICKED)
    ZORVO_HANDLER(EVENT_NOT_ENOUGH_COIN))
// clang-format on

namespace
{
using Strings = std::vector<std::string>;

ZorvoSocket::BallInfo Row(int id, int level, int rare, int tour, int upNum, int upPrice, float lbs,
                          float power, float curve)
{
    ZorvoSocket::BallInfo r;
    r.bowl_id = id;
    r.level = level;
    r.rare = rare;
    r.tour = tour;
    r.up_num = upNum;
    r.up_price = upPrice;
    r.lbs = lbs;
    r.power_max = power;
    r.curve_max = curve;
    r.name = "ball_" + std::to_string(id);
    return r;
}

ZorvoSocket::UserItem Item(int id, int level, uint32_t qty, uint32_t equip)
{
    ZorvoSocket::UserItem item;
    item.item_type = "BO";
    item.item_id = id;
    item.item_level = level;
    item.item_qty = qty;
    item.item_equip = equip;
    return item;
}

std::string TextOf(const Handle<ui::Text>& t)
{
    return t.Get() ? t.Get()->GetText() : "<none>";
}

bool On(const Handle<SceneObject>& o)
{
    return o.Get() && o.Get()->ActiveSelf();
}

class BallScreens : public RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        PrefsMgr::UseStore(nullptr);
        BallInvenMgr::ResetStatics();
        tables = SceneObject::Create("Tables")->AddComponent<ZorvoTableManager>();
        tables->SetTableSource(ZORVO_TEST_ASSETS);
        tables->LoadAll();
        data = SceneObject::Create("NetData")->AddComponent<ZorvoNetData>();
        auto& table = data->ballShopItems.m_dicTotalBallInfo;
        for (int id : {10001, 10002})
            table[id][1] = Row(id, 1, 0, 1, 0, 0, 10.0f, 7.55f, 1.48f);
        // A blue ball with upgrades, a yellow one at its top level, a pink one never owned.
        for (int level = 1; level <= 10; ++level)
            table[10101][level] = Row(10101, level, 0, 1, 10, 200, 9.0f + 0.5f * level, 8.0f + 0.5f * level,
                                      1.0f + 0.25f * level);
        table[10102][8] = Row(10102, 8, 1, 1, 0, 0, 12.0f, 9.0f, 2.0f);
        table[10102][1] = Row(10102, 1, 1, 1, 4, 100, 11.0f, 8.0f, 1.5f);
        table[10203][1] = Row(10203, 1, 2, 2, 4, 100, 11.0f, 8.0f, 1.5f);
        table[10203][2] = Row(10203, 2, 2, 3, 6, 150, 11.5f, 8.5f, 1.75f);
        auto& bowls = data->profile.invenBowl;
        bowls.m_listBasicBowlID = {10001, 10002};
        bowls.AddBowl({10001, 1, 0, 1});
        bowls.AddBowl({10002, 1, 0, 2});
        bowls.AddBowl({10101, 2, 3, 0});
        bowls.AddBowl({10102, 8, 0, 0});
        bowls.m_arrEquipID = {10001, 10002};
        data->profile.coin(1000);
        ear = SceneObject::Create("Ear")->AddComponent<BallEar>();
        canvas = SceneObject::Create("Canvas");
    }
    void TearDown() override
    {
        BallInvenMgr::ResetStatics();
        RuntimeTest::TearDown();
    }
    BallBtnCtrl* Button(int ball, eBALL_BTN_TYPE type)
    {
        BallBtnCtrl* b =
            BallBtnCtrl::Make(*canvas, "Ball" + std::to_string(ball), kit::Place::Center({168, 256}));
        b->SetBowlItemInfo(ball, type);
        return b;
    }

    ZorvoTableManager* tables = nullptr;
    ZorvoNetData* data = nullptr;
    BallEar* ear = nullptr;
    SceneObject* canvas = nullptr;
};
} // namespace

TEST_F(BallScreens, TheRulesOnIdsLevelsAndCards)
{
    EXPECT_TRUE(BallInvenMgr::IsBasicBowl(10099));
    EXPECT_FALSE(BallInvenMgr::IsBasicBowl(10100));
    struct Max
    {
        int cls, level;
        bool max;
    };
    for (const Max& m : {Max{0, 9, false}, Max{0, 10, true}, Max{1, 7, false}, Max{1, 8, true},
                         Max{2, 6, false}, Max{2, 7, true}, Max{3, 99, false}})
        EXPECT_EQ(BallInvenMgr::IsMaxLevel(m.cls, m.level), m.max) << m.cls << " at " << m.level;
    EXPECT_EQ(BallInvenMgr::NextLevel(10101, 0, 9), 10);
    EXPECT_EQ(BallInvenMgr::NextLevel(10101, 0, 10), 10);
    EXPECT_EQ(BallInvenMgr::NextLevel(10001, 0, 1), 1);
    EXPECT_TRUE(BallInvenMgr::IsLocked(10203, 1, 0));
    EXPECT_FALSE(BallInvenMgr::IsLocked(10203, 1, 1));
    EXPECT_FALSE(BallInvenMgr::IsLocked(10203, 2, 0));
    EXPECT_FALSE(BallInvenMgr::IsLocked(10001, 1, 0));
    EXPECT_TRUE(BallInvenMgr::EnoughCard(10101, 2, 10));
    EXPECT_FALSE(BallInvenMgr::EnoughCard(10101, 2, 9));
    EXPECT_FALSE(BallInvenMgr::EnoughCard(10102, 8, 50));  // up_num 0: no upgrade
    EXPECT_FALSE(BallInvenMgr::EnoughCard(10101, 11, 50)); // no row
    EXPECT_EQ(BallInvenMgr::NameId(10101), 1010100);
    EXPECT_EQ(BallInvenMgr::OwnedLevel(10203), 1);
    EXPECT_EQ(BallInvenMgr::OwnedCards(10203), 0);
}

TEST_F(BallScreens, StatNumbersAndGains)
{
    EXPECT_EQ(BallNumberText(8.5f * 10.0f), "85");
    EXPECT_EQ(BallNumberText(7.55f * 10.0f), "75.5");
    EXPECT_EQ(BallNumberText(1.0f / 3.0f), "0.3333333");
    EXPECT_EQ(BallNumberText(130.0f), "130");
    EXPECT_EQ(BallGainText(8.5f, 9.0f, 10.0f, false), "+5");
    EXPECT_EQ(BallGainText(8.5f, 9.0f, 10.0f, true), "5+");
    // Two decimals, halves to even.
    EXPECT_EQ(BallGainText(0.0f, 0.125f, 1.0f, false), "+0.12");
    EXPECT_EQ(BallGainText(0.0f, 0.375f, 1.0f, false), "+0.38");
    EXPECT_EQ(BallGainText(1.0f, 1.25f, 10.0f, false), "+2.5");
}

TEST_F(BallScreens, EquipAskTheServerAndABallInBothSlotsLeavesTheOtherToABasicBall)
{
    auto* mgr = SceneObject::Create("Inven")->AddComponent<BallInvenMgr>();
    BallInvenMgr::FirstBowl_ID = 10102;
    BallInvenMgr::SecondBowl_ID = 10101;
    BallInvenMgr::SetSelectedBowl(10101);
    EXPECT_EQ(ear->Take(), (Strings{"equip 10101 1"})); // nothing changes before the answer
    EXPECT_EQ(BallInvenMgr::FirstBowl_ID, 10102);

    // 10101 moves from the second slot into the first: the second takes the second basic ball.
    data->profile.invenBowl.SetBowlID(eBALL_SEQUENCE::FIRST, 10101);
    mgr->EVENT_NET_RECEIVE_LOBBY_EQUIP_BOWL(Item(10101, 2, 3, 1));
    EXPECT_EQ(ear->Take(), (Strings{"equip 10002 2", "selected"}));
    EXPECT_EQ(BallInvenMgr::FirstBowl_ID, 10101);
    EXPECT_EQ(BallInvenMgr::SecondBowl_ID, 10002); // written ahead of its answer
    // Its answer asks nothing more.
    mgr->EVENT_NET_RECEIVE_LOBBY_EQUIP_BOWL(Item(10002, 1, 0, 2));
    EXPECT_EQ(ear->Take(), (Strings{"selected"}));

    // Into the second slot while it sits in the first, the second basic ball being in the second:
    // the first slot takes the first basic ball; when that one is in a slot, the other.
    BallInvenMgr::FirstBowl_ID = 10101;
    BallInvenMgr::SecondBowl_ID = 10001;
    BallInvenMgr::SetDefaultBowlToEmptySlot(eBALL_SEQUENCE::FIRST);
    EXPECT_EQ(ear->Take(), (Strings{"equip 10002 1"}));
    BallInvenMgr::FirstBowl_ID = 10002;
    BallInvenMgr::SecondBowl_ID = 10101;
    BallInvenMgr::SetDefaultBowlToEmptySlot(eBALL_SEQUENCE::SECOND);
    EXPECT_EQ(ear->Take(), (Strings{"equip 10001 2"}));

    // Showing the panel puts the focus back on the first slot and reads the slots from the data.
    BallInvenMgr::ChangeFocusedSequence();
    mgr->GetSceneObject().SetActive(false);
    mgr->GetSceneObject().SetActive(true);
    EXPECT_TRUE(BallInvenMgr::IsFirstSequence());
    EXPECT_EQ(BallInvenMgr::FirstBowl_ID, 10101);
}

TEST_F(BallScreens, TheButtonShowsLockLevelCardsAndSlotsByVariant)
{
    BallBtnCtrl* locked = Button(10203, eBALL_BTN_TYPE::NORMAL);
    EXPECT_EQ(locked->m_eBallCondition, eBALL_CONDITION::LOCKED);
    EXPECT_TRUE(On(locked->m_objLock));
    EXPECT_EQ(TextOf(locked->m_textLock), "Unlocks at Tour 3"); // the level-2 row's tour
    EXPECT_FALSE(On(locked->m_objProgress));
    EXPECT_TRUE(On(locked->m_objNone));

    BallBtnCtrl* reward = Button(10203, eBALL_BTN_TYPE::REWARD);
    EXPECT_FALSE(On(reward->m_objLock));
    EXPECT_TRUE(On(reward->m_objProgress));
    EXPECT_EQ(TextOf(reward->m_textCard), "0 / 4");

    BallBtnCtrl* top = Button(10102, eBALL_BTN_TYPE::NORMAL); // yellow at level 8: its highest
    EXPECT_EQ(TextOf(top->m_textLevel), "");
    EXPECT_EQ(TextOf(top->m_textCard), "MAX");
    EXPECT_EQ(top->m_iNextLevel, 8);

    BallBtnCtrl* blue = Button(10101, eBALL_BTN_TYPE::NORMAL);
    EXPECT_EQ(TextOf(blue->m_textLevel), "Lv. 2");
    EXPECT_EQ(TextOf(blue->m_textCard), "3 / 10");
    EXPECT_FALSE(On(blue->m_objLevelUp));
    EXPECT_TRUE(On(blue->m_objNewMark)); // never seen in the inventory

    BallBtnCtrl* basic = Button(10001, eBALL_BTN_TYPE::NORMAL);
    EXPECT_EQ(basic->m_eBallCondition, eBALL_CONDITION::FIRST);
    EXPECT_TRUE(On(basic->m_objEquiped));
    EXPECT_EQ(TextOf(basic->m_textEquipSlot), "1st Ball");
    EXPECT_TRUE(On(basic->m_objNone));

    // An equip answer moves the marks.
    BallInvenMgr::FirstBowl_ID = 10101;
    WyEventListener::Broadcast("EVENT_UI_BOWLINVEN_BOWL_SELECTED");
    EXPECT_EQ(blue->m_eBallCondition, eBALL_CONDITION::FIRST);
    EXPECT_EQ(basic->m_eBallCondition, eBALL_CONDITION::UNLOCKED);
    EXPECT_FALSE(On(basic->m_objEquiped));

    // A level the table gives no upgrade (a card maximum of 0) below the class's top counts as full.
    data->ballShopItems.m_dicTotalBallInfo[10303][2] = Row(10303, 2, 2, 3, 0, 0, 11.0f, 8.0f, 1.5f);
    data->profile.invenBowl.AddBowl({10303, 2, 0, 0});
    BallBtnCtrl* noUpgrade = Button(10303, eBALL_BTN_TYPE::NORMAL);
    EXPECT_EQ(TextOf(noUpgrade->m_textCard), "0 / 0");
    EXPECT_EQ(noUpgrade->m_scriptGauge.Get()->m_fTargetFillAmount, 1.0f);

    // A ball the table has no row for at its level keeps the defaults and does not fail.
    data->profile.invenBowl.AddBowl({10999, 3, 2, 0});
    BallBtnCtrl* unknown = Button(10999, eBALL_BTN_TYPE::NORMAL);
    EXPECT_EQ(unknown->m_iMaxCardAmount, 50);
}

TEST_F(BallScreens, TheFirstQualifyingNormalButtonIsTheToursTargetAndTapsOpenTheRightPopup)
{
    BallBtnCtrl* basic = Button(10002, eBALL_BTN_TYPE::NORMAL);
    BallBtnCtrl* popup = Button(10101, eBALL_BTN_TYPE::POPUP);
    BallBtnCtrl* first = Button(10101, eBALL_BTN_TYPE::NORMAL);
    BallBtnCtrl* second = Button(10102, eBALL_BTN_TYPE::NORMAL);
    EXPECT_EQ(ear->Take(), (Strings{"tour index 1", "tour wait done"}));
    EXPECT_EQ(first->GetSceneObject().GetTag(), BallInvenMgr::kTutorialTag);
    EXPECT_NE(second->GetSceneObject().GetTag(), BallInvenMgr::kTutorialTag);
    EXPECT_NE(basic->GetSceneObject().GetTag(), BallInvenMgr::kTutorialTag);

    popup->OnClick();
    EXPECT_TRUE(ear->Take().empty());
    basic->OnClick(); // the second slot's ball while the first is focused
    EXPECT_EQ(ear->Take(), (Strings{"popup BALL_INFO_COMPARE", "tour click 4"}));
    EXPECT_EQ(BallInvenMgr::ClickedBowl_ID, 10002);
    BallInvenMgr::ChangeFocusedSequence();
    basic->OnClick();
    EXPECT_EQ(ear->Take(), (Strings{"popup BALL_INFO", "tour click 4"}));
}

TEST_F(BallScreens, EachTabsToolTipShowsOnItsFirstFiveChecks)
{
    SceneObject* barObject = SceneObject::Create("Bar");
    barObject->SetActive(false);
    auto* bar = barObject->AddComponent<BallInvenTopMgr2>();
    for (size_t i = 0; i < 2; ++i)
    {
        bar->m_arrObjToolTip[i] = SceneObject::Create("Tip" + std::to_string(i), barObject);
        bar->m_arrObjTab[i] = SceneObject::Create("Tab" + std::to_string(i), barObject);
        bar->m_arrObjTab_Selected[i] = SceneObject::Create("Sel" + std::to_string(i), barObject);
    }
    bar->m_transInstantiate = barObject;
    bar->m_template = [](SceneObject& p, int) { return BallBtnCtrl::Make(p, "Top", kit::Place::Fill()); };
    barObject->SetActive(true); // first check of the first tab
    EXPECT_TRUE(On(bar->m_arrObjToolTip[0]));
    EXPECT_EQ(bar->m_button.Get()->m_iBowlID, 10001);
    for (int i = 0; i < 4; ++i)
        bar->CheckToolTip(eBALL_SEQUENCE::FIRST);
    EXPECT_EQ(PrefsMgr::Instance().GetInt(PrefsMgr::strToolTip_FirstBowl), 5);
    bar->CheckToolTip(eBALL_SEQUENCE::FIRST);
    EXPECT_FALSE(On(bar->m_arrObjToolTip[0]));
    EXPECT_EQ(PrefsMgr::Instance().GetInt(PrefsMgr::strToolTip_FirstBowl), 5);

    bar->OnClick_SecondTab(); // flips the focus; the second tab's first check
    EXPECT_TRUE(BallInvenMgr::IsSecondSequence());
    EXPECT_TRUE(On(bar->m_arrObjToolTip[1]));
    EXPECT_TRUE(On(bar->m_arrObjTab_Selected[1]));
    EXPECT_FALSE(On(bar->m_arrObjTab_Selected[0]));
    EXPECT_EQ(bar->m_button.Get()->m_iBowlID, 10002);
    bar->OnClick_BowlBtn();
    EXPECT_EQ(ear->Take(), (Strings{"popup BALL_INFO"}));
    EXPECT_EQ(BallInvenMgr::ClickedBowl_ID, 10002);
}

TEST_F(BallScreens, TheDetailPanelsUpgradeConditionAndUpgrade)
{
    BallInfoCtrl* panel = BallInfoCtrl::Make(*canvas, "Info", kit::Place::Center({460, 960}));
    const auto condition = [&] { return TextOf(panel->m_textUpgradeCondition); };

    panel->Refresh(10001, false, false); // basic
    EXPECT_FALSE(On(panel->m_objUpgradeCondition));
    EXPECT_FALSE(panel->m_btnUpgrade.Get()->GetSceneObject().ActiveSelf());
    EXPECT_EQ(TextOf(panel->m_textAddPower), "");

    panel->Refresh(10102, false, false); // highest level
    EXPECT_EQ(condition(), "This ball is at its highest level!");
    panel->Refresh(10203, false, false); // locked
    EXPECT_EQ(condition(), "Get this ball's card to unlock it.");
    panel->Refresh(10101, false, false); // 3 of 10 cards
    EXPECT_EQ(condition(), "7 more cards to upgrade");
    EXPECT_EQ(TextOf(panel->m_textAddPower), "");
    EXPECT_EQ(TextOf(panel->m_textCurPower), "90");

    // Enough cards and coins: the button, a white price and the note; the gains of the next level.
    data->profile.invenBowl.SetBowlCardAmount(10101, 12);
    panel->Refresh(10101, true, false);
    ui::Button* upgrade = panel->m_btnUpgrade.Get();
    EXPECT_TRUE(upgrade->GetSceneObject().ActiveSelf());
    EXPECT_EQ(TextOf(panel->m_textUpgradeCost), "200");
    EXPECT_TRUE(panel->m_textUpgradeable.Get()->GetSceneObject().ActiveSelf());
    EXPECT_EQ(TextOf(panel->m_textAddPower), "5+");
    EXPECT_EQ(TextOf(panel->m_textAddCurve), "2.5+");
    EXPECT_EQ(TextOf(panel->m_textAddLbs), "0.5+");
    EXPECT_TRUE(upgrade->Click());
    EXPECT_EQ(ear->Take(), (Strings{"upgrade 10101"}));
    EXPECT_FALSE(upgrade->GetInteractable());
    panel->EVENT_NET_RECEIVE_BOWL_UPGRADE_FAILED(0);
    EXPECT_TRUE(upgrade->GetInteractable());

    // In the shop: only the note.
    panel->Refresh(10101, false, true);
    EXPECT_FALSE(upgrade->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(panel->m_textUpgradeable.Get()->GetSceneObject().ActiveSelf());

    // Too few coins: the price is red, no note, and the tap only tells.
    data->profile.coin(150);
    panel->Refresh(10101, false, false);
    EXPECT_FALSE(panel->m_textUpgradeable.Get()->GetSceneObject().ActiveSelf());
    panel->OnClick_Upgrade();
    EXPECT_EQ(ear->Take(), (Strings{"not enough coin"}));

    // The server's success: new level and cards; the panel refreshes and tells the ball buttons.
    BallBtnCtrl* listed = Button(10101, eBALL_BTN_TYPE::NORMAL);
    data->profile.coin(1000);
    panel->Refresh(10101, false, false);
    panel->OnClick_Upgrade();
    data->profile.invenBowl.SetBowlLevel(10101, 3);
    data->profile.invenBowl.SetBowlCardAmount(10101, 2);
    WyEventListener::Broadcast("EVENT_NET_RECEIVE_BOWL_UPGRADED", {Item(10101, 3, 2, 0)});
    EXPECT_TRUE(upgrade->GetInteractable());
    EXPECT_EQ(panel->m_iCurLevel, 3);
    EXPECT_EQ(TextOf(listed->m_textLevel), "Lv. 3");
    EXPECT_EQ(TextOf(listed->m_textCard), "2 / 10");
}

TEST_F(BallScreens, StatGaugesFillInHalfASecondAfterTheFirstShowingsDelayAndRestart)
{
    BallInfoCtrl* panel = BallInfoCtrl::Make(*canvas, "Info", kit::Place::Center({460, 960}));
    data->profile.invenBowl.SetBowlCardAmount(10101, 12);
    panel->Refresh(10101, false, false);
    StatGaugeCtrl* power = panel->m_arrScriptGaugeCtrl[1].Get();
    ui::Image* cur = power->m_imgProgressCurLevel.Get();
    ui::Image* next = power->m_imgProgressNextLevel.Get();
    Step(20); // 0.4 s: still waiting out the first showing's delay
    EXPECT_EQ(cur->GetFillAmount(), 0.0f);
    Step(12); // 0.5 s delay + 0.14 s of the fill
    EXPECT_GT(cur->GetFillAmount(), 0.1f);
    EXPECT_LT(cur->GetFillAmount(), 0.5f);
    panel->RefreshInfo(10101); // a second refresh starts again at once, without the delay
    Step(1);
    EXPECT_LT(cur->GetFillAmount(), 0.2f);
    Step(30);
    EXPECT_FLOAT_EQ(cur->GetFillAmount(), 9.0f / 13.0f);
    EXPECT_FLOAT_EQ(next->GetFillAmount(), 9.5f / 13.0f);
    EXPECT_FALSE(power->IsFilling());

    power->RefreshFillAmount(1.0f, 1.0f, 0.0f, 0.3f, 0.5f, true); // full: at once
    EXPECT_EQ(cur->GetFillAmount(), 1.0f);
    EXPECT_EQ(next->GetFillAmount(), 1.0f);
    EXPECT_FALSE(power->IsFilling());
}
} // namespace zorvo::test
