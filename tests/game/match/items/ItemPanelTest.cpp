// The in-match item widgets: the glove and shoes panel (counts, buying, the double-press block,
// the gold checks), the aiming scope and the bonus popup.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/codec/GameMessage.h"
#include "game/core/MyGlobals.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoLaneBuilder.h"
#include "game/lane/ZorvoLaneInfo.h"
#include "game/match/items/ItemStateMgr.h"
#include "game/match/items/PalletCtrl.h"
#include "game/match/items/UIBoxPointCtrl.h"
#include "game/net/session/ZorvoNetManager.h"
#include "game/net/session/ZorvoSocketManager.h"
#include "tests/game/match/MatchFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zorvo
{
namespace test
{
// Records what the panel broadcasts, one list per event, so a test can check both the values and
// how often each was sent. It hears only what is broadcast after its Awake has registered it.
class PanelProbe : public Component
{
    ZORVO_CLASS(PanelProbe, Component)

public:
    std::vector<int> sent;
    std::vector<std::string> notices; // "text:position"
    std::vector<int> tips;
    std::vector<bool> glove, shoes;

    void EVENT_NET_SEND_CONSUME_ITEM(int id) { sent.push_back(id); }
    void EVENT_UI_SHOW_NOTI(int text, int position)
    {
        notices.push_back(std::to_string(text) + ":" + std::to_string(position));
    }
    void EVENT_TOOLTIP_BUTTON_CLICKED(eTOOLTIP_BUTTON button) { tips.push_back(static_cast<int>(button)); }
    void EVENT_ON_USE_GLOVE_ITEM(bool on) { glove.push_back(on); }
    void EVENT_ON_USE_SHOES_ITEM(bool on) { shoes.push_back(on); }

protected:
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
    void OnDestroy() override { WyEventListener::RemoveListener(this); }
};
inline ZORVO_CLASS_INFO(PanelProbe,
                        ZORVO_HANDLER(EVENT_NET_SEND_CONSUME_ITEM) ZORVO_HANDLER(EVENT_UI_SHOW_NOTI)
                            ZORVO_HANDLER(EVENT_TOOLTIP_BUTTON_CLICKED) ZORVO_HANDLER(EVENT_ON_USE_GLOVE_ITEM)
                                ZORVO_HANDLER(EVENT_ON_USE_SHOES_ITEM))
} // namespace test

namespace
{
using LM = ZorvoLaneMaster;
using ZorvoSocket::UserItem;

// Each test gets a fresh item panel on its own canvas, a PVP lane and a probe. Broadcasts stand
// for the server's item counts and direct OnClick calls for presses. Init is left to the tests,
// since the mode or the tutorial step may have to be set before it.
class ItemPanelTest : public test::MatchTest
{
protected:
    void SetUp() override
    {
        MatchTest::SetUp();
        // Any step below 2 would keep a PVP panel hidden, so the tests start past it. TearDown
        // puts the global back to 0, since it outlives the fixture.
        MyGlobals::TutorialStep = 5;
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<ui::Canvas>();
        panel = ItemStateMgr::Make(canvas);
        probe = SceneObject::Create("Probe")->AddComponent<test::PanelProbe>();
        lane->SetGameMode(LM::Mode::PVP);
        // Both items cost 3, so 10 gold pays for exactly three purchases: 10, 7, 4, 1. The buying
        // test needs the fourth to be refused.
        data->profile.gold(10);
    }
    void TearDown() override
    {
        MyGlobals::TutorialStep = 0;
        MatchTest::TearDown();
    }
    // Sends a list of items as one count event, by default the local player's. In each row the
    // fifth value is the count the panel shows and the fourth carries the earlier one, so {"GL",
    // 20002, 1, 2, 1, 0} is a glove count going from 2 to 1.
    static void Counts(std::vector<UserItem> items, const char* event = "EVENT_ITEM_COUNT_CHANGED")
    {
        WyEventListener::Broadcast(event, {Value(std::any(items))});
    }
    // The game room's answer to a purchase, delivered as the session delivers what the room receives.
    void Answer(ZorvoSocket::ZorvoPacket res)
    {
        // The two network components are added only on the first answer, so tests that need no
        // answer run without them; later answers reuse the same manager.
        if (net == nullptr)
        {
            data->GetSceneObject().AddComponent<ZorvoSocketManager>();
            net = data->GetSceneObject().AddComponent<ZorvoNetManager>();
        }
        // The answer carries a result code but no item id, so it can be matched to a purchase only
        // by the order in which the purchases were sent.
        net->OnMessageGame(net::MakeMessage(
            ZorvoSocket::ZorvoPacket::AK_GAME_BUY_CONSUME_ITEM,
            net::MsgValue(net::MsgValue::Map{{"res", net::IntValue(static_cast<int32_t>(res))}})));
    }
    static bool Shown(const Handle<SceneObject>& o) { return o->ActiveSelf(); }
    static std::string TextOf(const Handle<ui::Text>& t) { return t->GetText(); }

    SceneObject* canvas = nullptr;
    ItemStateMgr* panel = nullptr;
    test::PanelProbe* probe = nullptr;
    ZorvoNetManager* net = nullptr;
};

// A count above zero shows the use button and turns the effect on; zero shows the buy button and
// turns it off. The used mark depends on the count before, so the order of the Counts calls
// matters throughout.
TEST_F(ItemPanelTest, CountsFromTheServerPickBuyOrUseAndTheUsedMarkShowsOnlyWhenACountDrops)
{
    panel->Init();
    EXPECT_EQ(probe->glove, std::vector<bool>{false});
    EXPECT_EQ(probe->shoes, std::vector<bool>{false});
    Counts({{"GL", 20002, 1, 0, 2, 0}, {"SH", 20001, 1, 0, 0, 0}, {"CO", 1, 0, 0, 500, 0}});
    EXPECT_TRUE(Shown(panel->m_objGloveUse));
    EXPECT_FALSE(Shown(panel->m_objGloveBuy));
    EXPECT_EQ(TextOf(panel->m_textGloveCount), "2");
    EXPECT_FALSE(Shown(panel->m_objItemUsed_Glove)) << "never on the first count after Init";
    EXPECT_TRUE(Shown(panel->m_objShoesBuy));
    EXPECT_EQ(TextOf(panel->m_textShoesPrice), "3");
    EXPECT_EQ(panel->m_listConsumeItems.size(), 2u) << "only the glove and the shoes are kept";
    EXPECT_EQ(probe->glove.back(), true);
    EXPECT_EQ(probe->shoes.back(), false);

    Counts({{"GL", 20002, 1, 2, 1, 0}});
    EXPECT_TRUE(Shown(panel->m_objItemUsed_Glove)) << "2 -> 1: a glove was used";
    // 1 to 1 is no drop, so the mark raised by the previous count goes out again.
    Counts({{"GL", 20002, 1, 1, 1, 0}});
    EXPECT_FALSE(Shown(panel->m_objItemUsed_Glove));
    Counts({{"GL", 20002, 1, 1, 0, 0}});
    EXPECT_TRUE(Shown(panel->m_objGloveBuy));
    EXPECT_EQ(probe->glove.back(), false);

    // The item-button panel sliding out hides the marks; disabling hides every button.
    Counts({{"GL", 20002, 1, 0, 3, 0}});
    // 3 to 2 raises the mark once more; otherwise the check after the slide-out would pass on a
    // mark that was already hidden.
    Counts({{"GL", 20002, 1, 3, 2, 0}});
    WyEventListener::Broadcast("EVENT_UI_ITEM_BUTTON_APPEAR", {false});
    EXPECT_FALSE(Shown(panel->m_objItemUsed_Glove));
    WyEventListener::Broadcast("EVENT_ITEM_UI_Disable");
    EXPECT_FALSE(Shown(panel->m_objGloveUse));

    // The opponent's items drive the effects while they aim.
    probe->glove.clear();
    probe->shoes.clear();
    Counts({{"GL", 20002, 1, 0, 1, 0}, {"SH", 20001, 1, 0, 0, 0}}, "EVENT_ITEM_RIVAL_CHANGED");
    EXPECT_EQ(probe->glove, std::vector<bool>{true});
    EXPECT_EQ(probe->shoes, std::vector<bool>{false});

    // Before the tutorial's step 2 a PVP panel stays hidden.
    MyGlobals::TutorialStep = 1;
    // Init runs again after the step is lowered; even with two gloves neither button may appear.
    panel->Init();
    Counts({{"GL", 20002, 1, 0, 2, 0}});
    EXPECT_FALSE(Shown(panel->m_objGloveUse));
    EXPECT_FALSE(Shown(panel->m_objGloveBuy));
}

// At 60 frames a second the glove presses fall at 0 s, 0 s, 0.33 s and 0.67 s, and the first and
// last are sent. The press at 0.33 s must not restart the half-second block: if it did, the one at
// 0.67 s would come only 0.33 s later and be refused too.
TEST_F(ItemPanelTest, BuyingSpendsGoldOncePerHalfSecondAndIsRefusedWithoutEnoughGold)
{
    panel->Init();
    Counts({{"GL", 20002, 1, 0, 0, 0}, {"SH", 20001, 1, 0, 0, 0}});
    panel->OnClick_ConsumeGlove();
    panel->OnClick_ConsumeGlove();
    Step(20); // 0.33 s
    panel->OnClick_ConsumeGlove();
    EXPECT_EQ(probe->sent, std::vector<int>{20002}) << "presses within 0.5 s send one purchase";
    EXPECT_EQ(probe->tips, std::vector<int>{static_cast<int>(eTOOLTIP_BUTTON::GLOVE)});
    EXPECT_EQ(data->profile.gold(), 7) << "the price is taken at once";
    Step(20);
    panel->OnClick_ConsumeGlove();
    EXPECT_EQ(probe->sent, (std::vector<int>{20002, 20002}));
    EXPECT_EQ(data->profile.gold(), 4);
    // The shoes' button has a block of its own.
    panel->OnClick_ConsumeShoes();
    EXPECT_EQ(probe->sent, (std::vector<int>{20002, 20002, 20001}));
    EXPECT_EQ(data->profile.gold(), 1);

    // One gold left: the notice, the price in the warning colour, nothing sent.
    Step(40);
    // The 40 frames before this let the shoes' own block run out, so the refusal comes from the
    // gold alone: 1 is less than the price of 3.
    panel->OnClick_ConsumeShoes();
    EXPECT_EQ(probe->sent.size(), 3u);
    EXPECT_EQ(probe->notices, std::vector<std::string>{"10228:1"});
    EXPECT_EQ(panel->m_textShoesPrice->GetColor(), panel->m_colorNotEnoughGold);

    // The server answers in the order asked: both gloves bought, the shoes refused. Its refusal
    // restores the gold, and the shoes can be bought again.
    Answer(ZorvoSocket::ZorvoPacket::RESPONSE_OK);
    Answer(ZorvoSocket::ZorvoPacket::RESPONSE_OK);
    EXPECT_EQ(data->profile.gold(), 1) << "a purchase made keeps its price";
    // The third answer belongs to the third purchase, so the 3 gold taken for the shoes comes
    // back: 1 + 3 = 4. That is enough for another pair, which clears the warning colour.
    Answer(ZorvoSocket::ZorvoPacket::RESPONSE_FAILED);
    EXPECT_EQ(data->profile.gold(), 4);
    EXPECT_TRUE(Shown(panel->m_objShoesBuy));
    EXPECT_EQ(panel->m_textShoesPrice->GetColor(), panel->m_colorEnoughGold);
    // All three purchases are answered by now. This also shows that the press made with one gold
    // was not recorded as a purchase, or its price would be paid back here.
    Answer(ZorvoSocket::ZorvoPacket::RESPONSE_FAILED);
    EXPECT_EQ(data->profile.gold(), 4) << "an answer to no purchase gives nothing";
    Step(40);
    panel->OnClick_ConsumeShoes();
    EXPECT_EQ(probe->sent, (std::vector<int>{20002, 20002, 20001, 20001}));
    EXPECT_EQ(data->profile.gold(), 1);
}

TEST_F(ItemPanelTest, TheTrainingGamesItemsAreFree)
{
    // The mode is changed before Init, since SetUp left it at PVP. One press then turns a count of
    // zero into the use button and the effect.
    lane->SetGameMode(LM::Mode::TRAIN);
    panel->Init();
    Counts({{"SH", 20001, 1, 0, 0, 0}});
    probe->shoes.clear();
    panel->OnClick_ConsumeShoes();
    EXPECT_TRUE(probe->sent.empty());
    EXPECT_EQ(data->profile.gold(), 10);
    EXPECT_TRUE(Shown(panel->m_objShoesUse));
    EXPECT_EQ(probe->shoes, std::vector<bool>{true});
}

TEST_F(ItemPanelTest, TheScopeGrowsWithPowerAndItsSpinArrowHidesBelowTheDeadZone)
{
    PalletCtrl* scope = PalletCtrl::Make(laneRoot);
    ZorvoBall* ball =
        ZorvoLaneBuilder::MakeBall(laneRoot->GetComponent<ZorvoLaneInfo>()->transformBallSpawn.Get(), 15.0f);
    ball->m_eBallType = eBALL_TYPE::POWER;
    lane->scriptBall = ball;
    WyEventListener::Broadcast("EVENT_GM_SCOPE_ENABLE", {true});
    EXPECT_TRUE(scope->m_objScope->ActiveSelf());
    SceneObject* arrow = scope->m_transRotationArrow.Get();

    scope->SetPowerAndRotation(1.0f, 0.02f);
    Step(3);
    EXPECT_NEAR(scope->m_transScope->GetTransform().GetLocalScale().x, scope->m_fMaxScale, 1e-5f);
    EXPECT_FALSE(arrow->ActiveSelf()) << "|spin| below 0.03";

    // Half power gives the scale midway between the minimum and the maximum. The spin is negative,
    // so the arrow showing also proves that the dead zone goes by size, not sign.
    scope->SetPowerAndRotation(0.5f, -0.5f);
    const float before = scope->ArrowAngle();
    Step(30);
    EXPECT_TRUE(arrow->ActiveSelf());
    EXPECT_NEAR(scope->m_transScope->GetTransform().GetLocalScale().x,
                (scope->m_fMinScale + scope->m_fMaxScale) * 0.5f, 1e-5f);
    EXPECT_GT(scope->ArrowAngle(), before) << "the arrow turns";
    // std::remainder folds the angle into -180 to 180, so a lean reported as 350 degrees compares
    // as -10. The expected value is the spin of -0.5 times the largest angle.
    EXPECT_NEAR(std::remainder(scope->m_transRound->GetTransform().GetLocalEulerAngles().z, 360.0f),
                -scope->m_fMaxAngle_Round * 0.5f, 1e-3f)
        << "the ring leans the spin's way";
    scope->SetColor(1.0f);
    EXPECT_EQ(scope->m_ImgRound->GetMaterial().color.r, 1.0f);
    EXPECT_EQ(scope->m_ImgRound->GetMaterial().color.g, 0.0f) << "full power is red";

    WyEventListener::Broadcast("EVENT_GM_SCOPE_ENABLE", {false});
    EXPECT_FALSE(scope->m_objScope->ActiveSelf());
    EXPECT_EQ(scope->m_fPower, 0.0f);
    EXPECT_EQ(scope->m_fRotation, 0.0f);

    // A straight ball: no spin arrow, no routine.
    ball->m_eBallType = eBALL_TYPE::STRAIGHT;
    WyEventListener::Broadcast("EVENT_GM_SCOPE_ENABLE", {true});
    // A spin of 0.8 is far above the 0.03 dead zone, so only the ball type can keep the arrow
    // hidden here.
    scope->SetPowerAndRotation(0.2f, 0.8f);
    Step(3);
    EXPECT_FALSE(arrow->ActiveSelf());
}

TEST_F(ItemPanelTest, TheBonusPopupFollowsTheBoxOnTheScreenForOneAndAHalfSeconds)
{
    UIBoxPointCtrl* popup = UIBoxPointCtrl::Make(canvas);
    SceneObject* box = SceneObject::Create("Box");
    box->GetTransform().SetPosition({0.0f, 0.1f, 6.0f});
    WyEventListener::Broadcast("EVENT_UI_INGAME_PIN_BOX_AQUIRED",
                               {&box->GetTransform(), std::string("GO"), 25u});
    Step(2);
    EXPECT_TRUE(popup->m_objRoot->ActiveSelf());
    EXPECT_TRUE(popup->m_objParticle->ActiveSelf());
    EXPECT_TRUE(popup->m_objGoldIcon->ActiveSelf());
    EXPECT_FALSE(popup->m_objCoinIcon->ActiveSelf());
    EXPECT_EQ(popup->m_textBonusPoint->GetText(), "+25");
    // The expected place is worked out from the box itself: world to screen through the main
    // camera, then screen to canvas units.
    const glm::vec3 screen = render::Camera::GetMain()->WorldToScreenPoint(box->GetTransform().GetPosition());
    const glm::vec2 expected = canvas->GetComponent<ui::Canvas>()->ScreenToCanvas({screen.x, screen.y});
    const glm::vec2 at = popup->m_objRoot->GetComponent<ui::RectTransform>()->GetAnchoredPosition();
    EXPECT_NEAR(at.x, expected.x, 0.5f);
    EXPECT_NEAR(at.y, expected.y, 0.5f);
    Step(90);
    EXPECT_FALSE(popup->m_objRoot->ActiveSelf()) << "gone after 1.5 s";
    EXPECT_FALSE(popup->m_objParticle->ActiveSelf());

    // The same popup is shown a second time, which checks that the gold icon of the first showing
    // does not linger.
    WyEventListener::Broadcast("EVENT_UI_INGAME_PIN_BOX_AQUIRED",
                               {&box->GetTransform(), std::string("SC"), 9u});
    Step(1);
    EXPECT_FALSE(popup->m_objGoldIcon->ActiveSelf());
    EXPECT_FALSE(popup->m_objCoinIcon->ActiveSelf()) << "a pin bonus shows no currency";
    EXPECT_EQ(popup->m_textBonusPoint->GetText(), "+9");
}
} // namespace
} // namespace zorvo
