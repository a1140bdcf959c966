#pragma once
// A built lane with its rack, a ball and a probe on the lane root that records the lane's events,
// on a fresh headless game host. Rolls are stepped the way the game steps them: one physics step of the fixed
// delta per fixed update, from the release on.

#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"
#include "game/host/GameHost.h"
#include "game/lane/BallRelease.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/LaneRegulation.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoBallSensor.h"
#include "game/lane/ZorvoLaneBuilder.h"
#include "game/lane/ZorvoLaneCollider.h"
#include "game/lane/ZorvoLaneInfo.h"
#include "game/lane/ZorvoPin.h"
#include "game/lane/ZorvoPinManager.h"
#include "tests/support/RuntimeFixture.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <vector>

namespace zorvo::test
{
// Hears the lane's events (targeted at the root, and the global ones).
class LaneEventProbe : public Component
{
    ZORVO_CLASS(LaneEventProbe, Component)

public:
    int gutterHits = 0;
    int basementBalls = 0;
    int cameraTurns = 0;
    std::vector<int> basementPins;            // pin numbers, in order
    std::vector<int> pinHits;                 // pin numbers, every raise
    std::vector<ZorvoBallSensorKind> sensors; // in order
    std::vector<int> pinsLeavingSensors;      // pin numbers

    void EVENT_HIT_GUTTER() { ++gutterHits; }
    void EVENT_HIT_BASEMENT_BALL(SceneObject*) { ++basementBalls; }
    void EVENT_HIT_BASEMENT_PIN(ZorvoPin* pin) { basementPins.push_back(pin->pinNo); }
    void EVENT_HIT_PIN(ZorvoPin* pin) { pinHits.push_back(pin->pinNo); }
    void EVENT_BALL_SENSOR_TRIGGER_ENTER(ZorvoBallSensorKind kind) { sensors.push_back(kind); }
    void EVENT_START_CAMERA_ROTATE_FROM_SPIN() { ++cameraTurns; }
    void EVENT_PIN_SENSOR_TRIGGER_EXIT(ZorvoPinSensorKind, ZorvoPin* pin)
    {
        pinsLeavingSensors.push_back(pin->pinNo);
    }

protected:
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
    void OnDestroy() override { WyEventListener::RemoveListener(this); }
};

inline ZORVO_CLASS_INFO(LaneEventProbe, ZORVO_HANDLER(EVENT_HIT_GUTTER) ZORVO_HANDLER(EVENT_HIT_BASEMENT_BALL)
                                            ZORVO_HANDLER(EVENT_HIT_BASEMENT_PIN) ZORVO_HANDLER(EVENT_HIT_PIN)
                                                ZORVO_HANDLER(EVENT_BALL_SENSOR_TRIGGER_ENTER)
                                                    ZORVO_HANDLER(EVENT_START_CAMERA_ROTATE_FROM_SPIN)
                                                        ZORVO_HANDLER(EVENT_PIN_SENSOR_TRIGGER_EXIT))

    // A release: where, how fast, which way and how it spins.
    using Release = BallRelease;

// A rolling ball released at (x, z), aimed to cross z = zAim at xAim, at speed v (m/s).
inline Release AimedRelease(float x, float xAim, float zAim, float speed, float z = 0.3f)
{
    return BallRelease::RollingOnLane(x, z, xAim, zAim, speed);
}

class LaneTest : public ::testing::Test
{
public:
    // For tests that play several lanes one after the other on fresh runtimes.
    void Open() { SetUp(); }
    void Close() { TearDown(); }

protected:
    void SetUp() override
    {
        WyEventListener::ClearAll();
        host = std::make_unique<GameHost>();
        runtime = &host->GetRuntime();
        lane = host->BuildLane(nullptr, 1, tuning);
        info = lane->GetComponent<ZorvoLaneInfo>();
        pins = lane->GetComponent<ZorvoPinManager>();
        probe = lane->AddComponent<LaneEventProbe>();
        pins->SetupPinIfNeed();
        ball = ZorvoLaneBuilder::MakeBall(info->transformBallSpawn.Get(), pounds, tuning);
        Step(1);
    }

    void TearDown() override
    {
        host.reset();
        runtime = nullptr;
        WyEventListener::ClearAll();
    }

public:
    // n frames of dt seconds (default: one fixed step per frame).
    void Step(int n = 1, double dt = 0.02) { runtime->RunFrames(n, dt); }

    LanePhysics& Physics() { return *LanePhysics::Current(); }

    // The release the game makes: simulation off, pins live, Shoot, then one step per fixed update.
    void Roll(const Release& r, float seconds)
    {
        Physics().SetAutoSimulation(false);
        pins->ClearHit();
        pins->EnablePinCollider(true);
        pins->EnablePinColliderSim(false);
        ball->ResetRigidbody();
        ball->Shoot(r, false);
        const float dt = runtime->GetClock().GetFixedDeltaTime();
        const int steps = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < steps; ++i)
        {
            Physics().Simulate(dt);
            Step(1, dt);
        }
    }

    // The end of a roll: tilted pins join the dead list; the pins the roll knocked down.
    int FinishRoll()
    {
        pins->CompleteDeadPin();
        return pins->CountDeadFromRoll();
    }

    glm::vec3 BallPosition() const { return ball->GetRigidbody()->Body().Position(); }
    glm::vec3 BallVelocity() const { return ball->GetRigidbody()->Body().LinearVelocity(); }

    std::unique_ptr<GameHost> host; // headless: the game's wiring, no window
    Runtime* runtime = nullptr;
    LaneTuning tuning;
    float pounds = 15.0f;
    SceneObject* lane = nullptr;
    ZorvoLaneInfo* info = nullptr;
    ZorvoPinManager* pins = nullptr;
    LaneEventProbe* probe = nullptr;
    ZorvoBall* ball = nullptr;
};
} // namespace zorvo::test
