// The lane's item box: placement from the server's index, the wait for the turn, and a real ball
// rolling through it on the local turn and on the opponent's.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "game/core/PrefsMgr.h"
#include "game/lane/BallRelease.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoLaneBuilder.h"
#include "game/lane/ZorvoLaneInfo.h"
#include "game/match/items/ItemBoxCtrl.h"
#include "game/match/items/ItemBoxMgr.h"
#include "tests/game/match/MatchFixture.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace zorvo
{
namespace test
{
// Hears what the box tells the match.
class BoxProbe : public Component
{
    ZORVO_CLASS(BoxProbe, Component)

public:
    std::vector<int> syncsSent;
    std::vector<std::string> acquired; // "type:points"

    void EVENT_NET_GAME_SEND_ITEM_SYNC(int id) { syncsSent.push_back(id); }
    void EVENT_UI_INGAME_PIN_BOX_AQUIRED(Transform*, const std::string& type, uint32_t points)
    {
        acquired.push_back(type + ":" + std::to_string(points));
    }

protected:
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
    void OnDestroy() override { WyEventListener::RemoveListener(this); }
};
inline ZORVO_CLASS_INFO(BoxProbe, ZORVO_HANDLER(EVENT_NET_GAME_SEND_ITEM_SYNC)
                                      ZORVO_HANDLER(EVENT_UI_INGAME_PIN_BOX_AQUIRED))
} // namespace test

namespace
{
using LM = ZorvoLaneMaster;

class ItemBoxTest : public test::MatchTest
{
protected:
    void SetUp() override
    {
        MatchTest::SetUp();
        PrefsMgr::UseStore(nullptr);
        ItemBoxMgr::PinBoxGet = ItemBoxMgr::PinBonusExist = false;
        boxes = ItemBoxMgr::Make(laneRoot);
        boxes->Initialize();
        probe = SceneObject::Create("Probe")->AddComponent<test::BoxProbe>();
        lane->SetGameMode(LM::Mode::PVP);
    }
    ItemBoxCtrl* Box() const { return boxes->m_listItemBox.at(0).Get(); }
    // A ball down the middle of the lane at 7 m/s, for a second.
    void RollThrough()
    {
        ZorvoBall* ball = ZorvoLaneBuilder::MakeBall(
            laneRoot->GetComponent<ZorvoLaneInfo>()->transformBallSpawn.Get(), 15.0f);
        Step(1);
        ball->Shoot(BallRelease::RollingOnLane(0.0f, 0.3f, 0.0f, 18.0f, 7.0f), false);
        Step(60);
        SceneObject::Destroy(&ball->GetSceneObject());
        Step(1);
    }
    void Receive(uint32_t index, const std::string& type = "SC", uint32_t points = 30)
    {
        WyEventListener::Broadcast("EVENT_NET_GAME_RECEIVE_SPAWN_ITEMS_SCORE", {points});
        WyEventListener::Broadcast("EVENT_NET_GAME_RECEIVE_SPAWN_ITEMS_INDEX", {0u, index, type});
    }

    ItemBoxMgr* boxes = nullptr;
    test::BoxProbe* probe = nullptr;
};

TEST_F(ItemBoxTest, ThePlacementIndexsDigitsGiveTheSpotAndTheYaw)
{
    boxes->m_vPosMin = {-0.45f, 0.05f, 9.0f};
    boxes->m_vPosMax = {0.45f, 0.0f, 18.0f};
    struct Case
    {
        uint32_t index;
        glm::vec3 at;
        float yaw;
    };
    const Case cases[] = {
        {547, {-0.45f + 0.9f * 5.0f / 9.0f, 0.0f, 9.0f + 9.0f * 4.0f / 9.0f}, -20.0f + 40.0f * 7.0f / 9.0f},
        {999, {0.45f, 0.0f, 18.0f}, 20.0f},
        {1234, {0.45f, 0.0f, 12.0f}, -20.0f + 40.0f * 4.0f / 9.0f}, // hundreds part 12: the far side
        {0, {-0.45f, 0.05f, 9.0f}, -20.0f},                         // the corner itself, its height too
    };
    for (const Case& c : cases)
    {
        boxes->SpawnItemBox(c.index);
        const Transform& t = Box()->GetTransform();
        EXPECT_NEAR(t.GetLocalPosition().x, c.at.x, 1e-4f) << c.index;
        EXPECT_NEAR(t.GetLocalPosition().y, c.at.y, 1e-4f) << c.index;
        EXPECT_NEAR(t.GetLocalPosition().z, c.at.z, 1e-4f) << c.index;
        // Turned (-90, yaw, 0); the model below it turns back upright, so it stands at the yaw alone.
        const glm::quat expected = Transform::FromEuler({-90.0f, c.yaw, 0.0f});
        EXPECT_GT(std::fabs(glm::dot(t.GetLocalRotation(), expected)), 0.99999f) << c.index;
        const glm::vec3 upright = Box()->GetSceneObject().FindChild("Model")->GetTransform().GetEulerAngles();
        EXPECT_NEAR(std::remainder(upright.y - c.yaw, 360.0f), 0.0f, 1e-2f) << c.index;
        EXPECT_NEAR(std::remainder(upright.x, 360.0f), 0.0f, 1e-2f) << c.index;
        EXPECT_EQ(boxes->GetActivatePinBoxCount(), 1) << c.index;
    }
    EXPECT_NEAR(boxes->PlacementYaw(547), 11.11f, 0.01f);
}

TEST_F(ItemBoxTest, APlacementWaitsForTheTurnAndTheLatestIndexWins)
{
    Receive(111);
    Step(10);
    EXPECT_EQ(boxes->GetActivatePinBoxCount(), 0) << "the turn is not ready";
    Receive(999, "CO", 7);
    boxes->SpawnItemBoxPVP();
    Step(2);
    ASSERT_EQ(boxes->GetActivatePinBoxCount(), 1);
    EXPECT_EQ(boxes->GetActivatePinBox(), &Box()->GetSceneObject());
    EXPECT_NEAR(Box()->GetTransform().GetLocalPosition().z, boxes->m_vPosMax.z, 1e-4f) << "dropped at 999";
    EXPECT_EQ(ItemBoxMgr::ItemType, "CO");
    EXPECT_EQ(ItemBoxMgr::BonusPoint, 7u);
    EXPECT_FALSE(boxes->m_bTurnReady) << "both waits are used up";
    EXPECT_EQ(Box()->m_eState, eITEM_BOX_STATE::DROP);
    Step(45);
    EXPECT_EQ(Box()->m_eState, eITEM_BOX_STATE::IDLE) << "idle after the drop clip";
    boxes->ReleaseBox();
    EXPECT_EQ(boxes->GetActivatePinBoxCount(), 0);
    EXPECT_EQ(boxes->GetActivatePinBox(), nullptr);
}

TEST_F(ItemBoxTest, OnlyTheLocalTurnsBallTakesTheBoxTheOpponentsArrivesBySync)
{
    const auto place = [&](const char* type)
    {
        boxes->m_vPosMin = {0.0f, 0.0f, 6.0f};
        boxes->m_vPosMax = {0.0f, 0.0f, 6.0f};
        Receive(555, type, 40);
        boxes->SpawnItemBoxPVP();
        Step(50);
        ASSERT_EQ(Box()->m_eState, eITEM_BOX_STATE::IDLE);
    };
    // The opponent's turn: the local copy of their ball passes through and nothing happens.
    lane->SetPVPFlag(LM::PVP_FLAG::LOCAL_TURN, false);
    place("SC");
    RollThrough();
    EXPECT_EQ(Box()->m_eState, eITEM_BOX_STATE::IDLE);
    EXPECT_TRUE(probe->acquired.empty());
    // Their hit reported by the sync: the burst and the popup, nothing of the local rewards.
    WyEventListener::Broadcast("EVENT_NET_GAME_RECEIVE_ITEM_SYNC", {11});
    EXPECT_EQ(Box()->m_eState, eITEM_BOX_STATE::COLLIDE);
    EXPECT_EQ(probe->acquired, std::vector<std::string>{"SC:40"});
    EXPECT_TRUE(probe->syncsSent.empty());
    EXPECT_FALSE(ItemBoxMgr::PinBoxGet);
    EXPECT_EQ(PrefsMgr::Instance().GetInt(PrefsMgr::strToolTip_PinBox, 0), 0);
    Step(110);
    EXPECT_EQ(boxes->GetActivatePinBoxCount(), 1);
    Step(15);
    EXPECT_EQ(boxes->GetActivatePinBoxCount(), 0) << "put away 2 s after the hit";

    // The local turn: the ball takes the box, once.
    lane->SetPVPFlag(LM::PVP_FLAG::LOCAL_TURN, true);
    probe->acquired.clear();
    place("SC");
    RollThrough();
    EXPECT_EQ(probe->acquired, std::vector<std::string>{"SC:40"});
    EXPECT_EQ(probe->syncsSent, std::vector<int>{11});
    EXPECT_TRUE(ItemBoxMgr::PinBoxGet);
    EXPECT_EQ(PrefsMgr::Instance().GetInt(PrefsMgr::strToolTip_PinBox, 0), 1);

    // A coin box pays no pin bonus but still shows its points.
    ItemBoxMgr::PinBoxGet = false;
    probe->acquired.clear();
    Step(60); // the next box drops while this one's put-away is still pending
    place("CO");
    RollThrough();
    EXPECT_EQ(probe->acquired, std::vector<std::string>{"CO:40"});
    EXPECT_FALSE(ItemBoxMgr::PinBoxGet);
}
} // namespace
} // namespace zorvo
