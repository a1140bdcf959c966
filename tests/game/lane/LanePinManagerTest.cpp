// The pin manager's rack, masses, dead pins, counts and the server's standing list, without rolls.

#include "tests/game/lane/LaneFixture.h"

#include "engine/platform/Assets.h"

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionShape.h"
#include "game/core/ZorvoConfig.h"
#include "game/lane/ZorvoPinSensor.h"

#include <algorithm>

namespace zorvo::test
{
namespace
{
namespace R = LaneRegulation;

// Two fixtures share these helpers. PinManager tests take the full rack from LaneTest, tilt pins
// or raise the lane's events directly, and then ask the manager for its lists and counts;
// PinMasses tests put a tuning asset in place first and build a lane that reads it. Pins are
// numbered from 1 but fetched by index from 0, and in a full rack the index is the number less
// one. Tilted leans a pin about the x axis, along the lane.
glm::quat Tilted(float degrees)
{
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f));
}

std::vector<int> Numbers(const std::vector<Handle<ZorvoPin>>& list)
{
    std::vector<int> out;
    // A handle whose pin is gone gives -1, so a lost pin shows up as a wrong list instead of a
    // crash.
    for (const Handle<ZorvoPin>& p : list)
        out.push_back(p ? p->pinNo : -1);
    return out;
}

class PinManager : public LaneTest
{
protected:
    // Sets the attitude outright rather than adding to it, so Tilt(5, 0) stands pin 5 upright. The
    // number less one is the right index only in a full rack; a spare rack is indexed by list
    // position.
    void Tilt(int pinNo, float degrees) { pins->GetPin(pinNo - 1)->SetRotation(Tilted(degrees)); }
    void FallIntoPit(int pinNo)
    {
        // Sends the lane root the event for a pin in the pit, without moving the pin, so the
        // manager's reaction is tested apart from the physics.
        WyEventListener::BroadcastToTarget("EVENT_HIT_BASEMENT_PIN", lane, {pins->GetPin(pinNo - 1)});
    }
    float Mass(int index) { return pins->GetPin(index)->GetRigidbody()->Body().Mass(); }
};

TEST_F(PinManager, RackStandsUprightOnTheTenSpotsInPinOrder)
{
    ASSERT_EQ(pins->CountTotal(), 10);
    const auto spots = R::PinSpots();
    for (int i = 0; i < 10; ++i)
    {
        const ZorvoPin* pin = pins->GetPin(i);
        EXPECT_EQ(pin->pinNo, i + 1);
        // A millimetre is allowed because SetUp has already run a frame and the pins have settled
        // under physics.
        EXPECT_LT(glm::length(pin->GetPosition() - spots[size_t(i)]), 1e-3f); // settled on the deck
        EXPECT_LT(pin->TiltDegrees(), 0.5f);
    }
    // This relies on the single frame at the end of SetUp; the test runs none of its own.
    EXPECT_EQ(pins->CountSleepingPin(), 10) << "a new rack sleeps once its first step found the deck";
    // Neighbouring spots are a foot apart, the head pin 60 ft from the foul line.
    EXPECT_NEAR(glm::length(spots[1] - spots[2]), 0.3048f, 1e-5f);
    EXPECT_NEAR(glm::length(spots[0] - spots[1]), 0.3048f, 1e-5f);
    // 60 ft at 0.3048 m each make 18.288 m.
    EXPECT_NEAR(spots[0].z, 18.288f, 1e-5f);
}

TEST_F(PinManager, ARackIsBuiltOnlyWhenClearedAndClearingKeepsTheHitList)
{
    const ZorvoPin* first = pins->GetPin(0);
    pins->SetupPinIfNeed();
    // The same pointer proves that the second setup did nothing while a rack was standing.
    EXPECT_EQ(pins->GetPin(0), first);
    WyEventListener::Broadcast("EVENT_HIT_PIN", {pins->GetPin(0)});
    pins->ClearPin();
    EXPECT_TRUE(pins->isPinCleared);
    EXPECT_EQ(pins->CountTotal(), 0);
    // The hit list belongs to the roll, not to the rack, so it still counts one pin after the rack
    // is gone.
    EXPECT_EQ(pins->GetHitPinCount(), 1);
    // A frame passes between clearing and building, so that the old pins are gone before new ones
    // stand on the same spots.
    Step(1);
    pins->SetupPinIfNeed();
    EXPECT_EQ(pins->CountTotal(), 10);
    pins->ClearPin();
    Step(1);
    pins->SetupPinSpareMode({7, 10});
    Step(1);
    EXPECT_EQ(pins->CountTotal(), 2);
    EXPECT_EQ(pins->CountSleepingPin(), 2) << "a spare rack stands asleep too";
}

TEST_F(PinManager, DeadMeansInThePitOrTiltedMoreThanTenDegrees)
{
    Tilt(2, 10.0f); // exactly ten: standing
    Tilt(3, 10.5f);
    Tilt(9, 90.0f);
    Tilt(5, 0.0f);
    FallIntoPit(7); // dead whatever its attitude
    FallIntoPit(7); // once only
    pins->CompleteDeadPin();
    // Pin 7 leads because the pit event adds it at once, while the tilted pins join in pin order
    // when CompleteDeadPin looks for them. Pin 2 shows that the limit is more than ten, not ten or
    // more.
    EXPECT_EQ(Numbers(pins->GetDeadList()), (std::vector<int>{7, 3, 9}));
    EXPECT_EQ(pins->CountDeadFromRoll(), 3);
    EXPECT_EQ(pins->GetRemained(), (std::vector<int>{1, 2, 4, 5, 6, 8, 10}));
    EXPECT_EQ(pins->CountRemained(), 7);
    pins->CompleteDeadPin();
    // Completing twice must not enter the same pins twice, so the total stays at 3.
    EXPECT_EQ(pins->CountDeadAll(), 3);
}

TEST_F(PinManager, TheSecondRollCountsOnlyItsOwnPins)
{
    Tilt(1, 80.0f);
    Tilt(2, 80.0f);
    pins->CompleteDeadPin();
    // Taking the dead pins off the deck also closes the roll's count: CountDeadFromRoll falls to 0
    // while the pins stay in the overall total.
    pins->DeactiveDeadPin();
    EXPECT_FALSE(pins->GetPin(0)->GetSceneObject().ActiveSelf());
    EXPECT_EQ(pins->CountDeadFromRoll(), 0);
    Tilt(10, 45.0f);
    pins->CompleteDeadPin();
    EXPECT_EQ(pins->CountDeadFromRoll(), 1);
    // Two pins from the first roll and one from the second.
    EXPECT_EQ(pins->CountDeadAll(), 3);
    // The flag overrides the count altogether: 10 dead and none left, although only three pins
    // were knocked down.
    pins->forceToClearAll = true;
    EXPECT_EQ(pins->CountDeadAll(), 10);
    EXPECT_EQ(pins->CountRemained(), 0);
}

TEST_F(PinManager, TheServersStandingListAppliesOnlyToItsFrame)
{
    Tilt(4, 60.0f);
    pins->GetPin(3)->SetPosition(glm::vec3(0.3f, 0.0f, 19.0f));
    struct Case
    {
        int listFrame, resetFrame;
        std::vector<int> list;
        bool applied;
    };
    // The frames differ in the first case, and the second has the right frame but an empty list;
    // neither may touch the rack. The case that applies comes last because it changes the pins the
    // others check.
    for (const Case& c : {Case{5, 6, {1, 4}, false}, Case{5, 5, {}, false}, Case{5, 5, {1, 4}, true}})
    {
        pins->SetRemainedFromServer(c.listFrame, c.list);
        // A list for the right frame is handed out even when it is empty, so the empty case is
        // turned down later, in the reset.
        EXPECT_EQ(pins->GetRemainedFromServer(c.resetFrame).has_value(), c.listFrame == c.resetFrame);
        pins->ResetupRemainedFromServer(c.resetFrame);
        // The list is used up by the reset whether or not it was applied, so it cannot act on a
        // later frame.
        EXPECT_TRUE(pins->listRemainedFromServer.empty());
        const ZorvoPin* four = pins->GetPin(3);
        EXPECT_EQ(four->TiltDegrees() < 0.5f, c.applied);
        // Pin 2 is not on the list {1, 4}, so applying it takes that pin off the deck.
        EXPECT_EQ(pins->GetPin(1)->GetSceneObject().ActiveSelf(), !c.applied);
    }
    // Pin 4 was moved as well as tilted, so standing it up is not enough: it must also return to
    // its spot.
    EXPECT_LT(glm::length(pins->GetPin(3)->GetPosition() - R::PinSpots()[3]), 1e-5f);
    EXPECT_TRUE(pins->GetPin(0)->GetSceneObject().ActiveSelf());
}

TEST_F(PinManager, APinLeavingAPinSensorTellsTheLane)
{
    SceneObject* check = SceneObject::Create("PinCheck", lane);
    check->GetTransform().SetPosition(R::PinSpots()[0] + glm::vec3(0.0f, 0.2f, 0.0f));
    Collider* trigger = check->AddComponent<Collider>();
    trigger->SetTrigger(true);
    trigger->SetShape(CollisionShape::Box(glm::vec3(0.1f, 0.2f, 0.1f)));
    check->AddComponent<ZorvoPinSensor>(ZorvoPinSensorKind::ETC_PIN_CHECK);
    pins->EnablePinCollider(true);
    // The first step lets the trigger find the pin inside it. Without that contact there would be
    // nothing to leave, and entering must not be reported as leaving.
    Physics().Simulate(LanePhysics::kFixedStep);
    EXPECT_TRUE(probe->pinsLeavingSensors.empty());
    // Moves the head pin more than a metre towards the bowler, well clear of the box around its
    // spot at 18.288.
    pins->GetPin(0)->SetPosition(glm::vec3(0.0f, 0.0f, 17.0f));
    Physics().Simulate(LanePhysics::kFixedStep);
    Physics().Simulate(LanePhysics::kFixedStep);
    // Two steps have run since the move, yet the pin is reported once.
    EXPECT_EQ(probe->pinsLeavingSensors, std::vector<int>{1});
}

TEST_F(PinManager, CollidersSwitchBetweenAimingAndRolling)
{
    // While aiming, the pins are kinematic and their own colliders are off, with only the separate
    // CapsuleColliderSim active. The second half makes the pair of calls Roll makes before a throw
    // and expects the opposite state.
    pins->EnablePinCollider(false);
    pins->EnablePinColliderSim(true);
    for (int i = 0; i < 10; ++i)
    {
        ZorvoPin* pin = pins->GetPin(i);
        EXPECT_TRUE(pin->GetRigidbody()->Body().IsKinematic());
        EXPECT_FALSE(pin->GetCollider()->IsEnabled());
        EXPECT_TRUE(pin->CapsuleColliderSim->IsEnabled());
    }
    pins->EnablePinCollider(true);
    pins->EnablePinColliderSim(false);
    EXPECT_FALSE(pins->GetPin(0)->GetRigidbody()->Body().IsKinematic());
    EXPECT_TRUE(pins->GetPin(0)->GetCollider()->IsEnabled());
    EXPECT_FALSE(pins->GetPin(0)->CapsuleColliderSim->IsEnabled());
}

TEST_F(PinManager, DragGrowsWhileSettlingAndIsRestoredAfter)
{
    pins->AddPhysicsDrag(2.5f);
    pins->AddPhysicsDrag(2.5f);
    // The calls add up, 2.5 and 2.5 over the resting drag, and a single restore takes back both.
    EXPECT_FLOAT_EQ(pins->GetPin(5)->GetRigidbody()->Body().LinearDrag(), ZorvoPinManager::kRestDrag + 5.0f);
    pins->RestorePhysicsDrag();
    EXPECT_FLOAT_EQ(pins->GetPin(5)->GetRigidbody()->Body().LinearDrag(), 1.0f);
}

TEST_F(PinManager, BallContactsCountForTheCrashSoundOnlyWhileOnePinIsHit)
{
    Collider& ballCollider = *ball->GetCollider();
    Collision contact;
    contact.relativeVelocity = glm::vec3(0.0f, 0.0f, 2.0f);
    auto touch = [&](int pinNo, float ballHeight)
    {
        // The ball's height is set before the callback because it decides whether the contact
        // counts.
        ball->GetRigidbody()->Body().SetPosition(glm::vec3(0.0f, ballHeight, 18.0f));
        static_cast<PhysicsReceiver*>(pins->GetPin(pinNo - 1))->OnCollisionEnter(ballCollider, contact);
    };
    touch(1, 0.04f); // a ball in the gutter or the pit: nothing at all
    EXPECT_TRUE(probe->pinHits.empty());
    EXPECT_EQ(pins->m_iCountPinHitForSound, 0);
    // Two touches of pin 1 raise the sound count to 2. The touch of pin 3 makes two pins hit, so
    // the count stops there, while the hit event is still raised for all three touches.
    touch(1, R::BallRadius);
    touch(1, R::BallRadius);
    touch(3, R::BallRadius);
    EXPECT_EQ(probe->pinHits, (std::vector<int>{1, 1, 3}));
    EXPECT_EQ(pins->listHittedPin, (std::vector<int>{1, 3}));
    EXPECT_EQ(pins->m_iCountPinHitForSound, 2);
    // The speed is the length of the contact's relative velocity, (0, 0, 2).
    EXPECT_FLOAT_EQ(pins->GetPin(0)->m_fCollideSpeed, 2.0f);
}

TEST_F(PinManager, CrashSoundPlaysAtOnceAndAgainWithTheGatheredContacts)
{
    WyEventListener::Broadcast("EVENT_CHECK_HIT_PIN_COUNT", {0.5f});
    ASSERT_EQ(pins->m_listPinSoundPlayed.size(), 1u);
    // Each entry pairs the throw's power with the number of contacts the sound stands for; the
    // first plays at once with 1.
    EXPECT_EQ(pins->m_listPinSoundPlayed[0], (std::pair<float, int>{0.5f, 1}));
    for (int i = 0; i < 7; ++i)
        WyEventListener::Broadcast("EVENT_INCREASE_HIT_PIN_COUNT");
    // A middle-power throw gathers for 0.15 s of the shipped tuning.
    Step(10, 0.01);
    // 0.1 s have passed, short of the 0.15 s of gathering. The next ten frames reach 0.2 s, and
    // the second sound carries the 7 contacts raised meanwhile.
    EXPECT_EQ(pins->m_listPinSoundPlayed.size(), 1u);
    Step(10, 0.01);
    ASSERT_EQ(pins->m_listPinSoundPlayed.size(), 2u);
    EXPECT_EQ(pins->m_listPinSoundPlayed[1], (std::pair<float, int>{0.5f, 7}));
}

#ifdef ZORVO_DEVELOPER
TEST_F(PinManager, TheDeveloperPushSendsEveryPinDownTheLane)
{
    // The push can only move pins that are in their rolling state, not the kinematic ones of
    // aiming.
    pins->EnablePinCollider(true);
    WyEventListener::Broadcast("EVENT_INGAME_PIN_ADDFORCE");
    Physics().Simulate(LanePhysics::kFixedStep);
    for (int i = 0; i < 10; ++i)
        EXPECT_GT(pins->GetPin(i)->GetRigidbody()->Body().LinearVelocity().z, 1.0f);
}

TEST_F(PinManager, ReleasingF1PushesThePinsToo)
{
    pins->EnablePinCollider(true);
    // Pressed in the next frame, released in the one after: the push comes on the release.
    host->GetScriptedInput()->StrikeKey(runtime->GetClock().GetFrameCount() + 1, input::Key::F1);
    // With automatic simulation off, the two frames only deliver the key press and release; the
    // push then shows in the one step made by hand.
    Physics().SetAutoSimulation(false);
    Step(2, 0.01);
    Physics().Simulate(LanePhysics::kFixedStep);
    EXPECT_GT(pins->GetPin(0)->GetRigidbody()->Body().LinearVelocity().z, 1.0f);
}
#endif

// Masses come from the tuning asset: the tour's table, else the default one, else 1.5 kg.
class PinMasses : public RuntimeTest
{
protected:
    void Build(const ZorvoSOGameConfig& config)
    {
        SceneObject* holder = SceneObject::Create("Config");
        // The object stays inactive until gameValue is set, so the component does not come to life
        // without its values. The lane is built last, when the tuning is already in place.
        holder->SetActive(false);
        holder->AddComponent<ZorvoConfig>()->gameValue = std::make_shared<ZorvoSOGameConfig>(config);
        holder->SetActive(true);
        lane = ZorvoLaneBuilder::BuildLane();
        pins = lane->GetComponent<ZorvoPinManager>();
    }
    void TearDown() override
    {
        // The tour index is static and outlives the test, so it goes back to 1 for the next one.
        ZorvoPinManager::IndexPinWeight = 1;
        RuntimeTest::TearDown();
    }
    float Mass(int index) { return pins->GetPin(index)->GetRigidbody()->Body().Mass(); }

    SceneObject* lane = nullptr;
    ZorvoPinManager* pins = nullptr;
};

std::vector<float> Table(float first)
{
    std::vector<float> t;
    // Steps of 10 g make each position recognisable by its mass: Table(1.40) runs from 1.40 to
    // 1.49.
    for (int i = 0; i < 10; ++i)
        t.push_back(first + 0.01f * float(i));
    return t;
}

TEST_F(PinMasses, TourTableThenDefaultThenOnePointFive)
{
    ZorvoSOGameConfig config;
    config.arrPinWeight = Table(1.40f);
    config.arrPinWeightTour1 = Table(1.50f);
    config.arrPinWeightTour3 = std::vector<float>(9, 1.7f); // not ten: unusable
    Build(config);
    struct Case
    {
        int tour;
        float pin1, pin10;
    };
    // Tour 1 has a full table of its own. Tour 3 has only nine entries, and 0 and 7 have no table
    // here, so all three take the default.
    for (const Case c :
         {Case{1, 1.50f, 1.59f}, Case{3, 1.40f, 1.49f}, Case{0, 1.40f, 1.49f}, Case{7, 1.40f, 1.49f}})
    {
        SCOPED_TRACE(c.tour);
        ZorvoPinManager::IndexPinWeight = c.tour;
        // Masses are given when a rack is built, so a new tour index shows only after clearing and
        // setting up again.
        pins->ClearPin();
        pins->SetupPinIfNeed();
        EXPECT_FLOAT_EQ(Mass(0), c.pin1);
        EXPECT_FLOAT_EQ(Mass(9), c.pin10);
    }
}

TEST_F(PinMasses, EveryTourRacksRegulationPinsFromTheShippedTables)
{
    // Tours 6 and up have no table of their own and take the default one.
    platform::Assets::SetRoots({ZORVO_TEST_ASSETS});
    // The asset roots must be set before the shipped tables can be loaded from them.
    Build(ZorvoSOGameConfig::LoadShipped(nullptr));
    for (int tour = 1; tour <= 8; ++tour)
    {
        SCOPED_TRACE(tour);
        ZorvoPinManager::IndexPinWeight = tour;
        pins->ClearPin();
        pins->SetupPinIfNeed();
        for (int i = 0; i < 10; ++i)
        {
            EXPECT_GE(Mass(i), R::PinMinMass) << "pin " << i + 1;
            EXPECT_LE(Mass(i), R::PinMaxMass) << "pin " << i + 1;
        }
    }
}

TEST_F(PinMasses, WithoutUsableTablesEveryPinWeighsOnePointFive)
{
    ZorvoSOGameConfig config;
    // Nine entries make even the default table unusable, and the 1.6 in it must not appear on any
    // pin.
    config.arrPinWeight = std::vector<float>(9, 1.6f);
    Build(config);
    pins->SetupPinIfNeed();
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(Mass(i), 1.5f);
}

TEST_F(PinMasses, SparePinsStandOnTheirSpotsAndWeighByListPosition)
{
    ZorvoSOGameConfig config;
    config.arrPinWeight = Table(1.40f);
    Build(config);
    pins->SetupPinSpareMode({7, 10});
    ASSERT_EQ(pins->CountTotal(), 2);
    EXPECT_EQ(pins->GetPin(0)->pinNo, 7);
    EXPECT_EQ(pins->GetPin(1)->pinNo, 10);
    // No frame has run since the setup, so the pin is still exactly where it was placed and the
    // tolerance can be tighter than for a settled rack.
    EXPECT_LT(glm::length(pins->GetPin(1)->GetPosition() - R::PinSpots()[9]), 1e-5f);
    EXPECT_FLOAT_EQ(Mass(0), 1.40f);
    // Pin 10 is second in the list and takes the second entry, 1.41; by pin number it would weigh
    // 1.49.
    EXPECT_FLOAT_EQ(Mass(1), 1.41f);
}
} // namespace
} // namespace zorvo::test
