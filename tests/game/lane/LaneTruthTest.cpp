// What the lane must get right before any game logic leans on it: gutter balls leave the pins
// alone, every rack comes to rest, the pins of one rack are the same pins for both balls, and the
// pins fly the way pins fly.

#include "tests/game/lane/LaneFixture.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace zorvo::test
{
namespace
{
namespace R = LaneRegulation;

// A fresh lane for one roll, for tests that play many.
struct Game : LaneTest
{
    void TestBody() override {}
};

// ---- gutter balls -----------------------------------------------------------------------------

struct GutterCase
{
    float side;     // -1 left gutter, +1 right
    float distance; // m from the foul line where the ball's centre crosses the lane's edge
    float speed;    // m/s
    float sideways; // m/s toward the gutter
};

TEST(LaneGutter, GutterBallsLeaveThePinsAloneAndTellTheLaneOnce)
{
    std::vector<GutterCase> cases;
    for (const float side : {-1.0f, 1.0f})
        for (const float distance : {2.0f, 6.0f, 10.0f, 14.0f, 16.5f})
            for (const float speed : {6.0f, 8.0f, 9.5f})
                for (const float sideways : {0.15f, 0.5f, 1.0f, 2.0f})
                    cases.push_back({side, distance, speed, sideways});
    for (const GutterCase& c : cases)
    {
        // Released rolling 0.3 s before it reaches the edge.
        constexpr float lead = 0.3f;
        const float forward = std::sqrt(c.speed * c.speed - c.sideways * c.sideways);
        const float x0 = c.side * (R::LaneHalfWidth - c.sideways * lead);
        const float z0 = c.distance - forward * lead;
        Game game;
        game.Open();
        game.Roll(BallRelease::RollingOnLane(x0, z0, c.side * R::LaneHalfWidth, c.distance, c.speed), 5.0f);
        const int down = game.FinishRoll();
        const std::string name = std::string(c.side < 0 ? "left" : "right") + " gutter at " +
                                 std::to_string(c.distance) + " m, " + std::to_string(c.speed) + " m/s, " +
                                 std::to_string(c.sideways) + " m/s sideways";
        EXPECT_TRUE(game.probe->pinHits.empty()) << name;
        EXPECT_EQ(down, 0) << name;
        EXPECT_EQ(game.probe->gutterHits, 1) << name;
        EXPECT_EQ(game.probe->basementBalls, 1) << name;
        game.Close();
    }
}

// ---- one pin physics per rack -----------------------------------------------------------------

struct PinPhysics
{
    float mass, linearDrag, angularDrag, sleepThreshold, friction, bounciness;
    CollisionDetection detection;
    bool operator==(const PinPhysics&) const = default;
};

PinPhysics PhysicsOf(const ZorvoPin& pin)
{
    const RigidBody& b = pin.GetRigidbody()->Body();
    return {b.Mass(),
            b.LinearDrag(),
            b.AngularDrag(),
            b.SleepThreshold(),
            b.Material().dynamicFriction,
            b.Material().bounciness,
            b.Detection()};
}

TEST(LaneRack, TheSecondBallMeetsTheSamePinsAsTheFirst)
{
    Game game;
    game.Open();
    std::vector<PinPhysics> first;
    for (int i = 0; i < game.pins->CountTotal(); ++i)
        first.push_back(PhysicsOf(*game.pins->GetPin(i)));
    // A light hit that leaves pins standing, the hit state calming the pins, then the end of the roll.
    game.Roll(AimedRelease(0.15f, 0.11f, R::HeadPinDistance, 8.0f, R::HeadPinDistance - 3.0f), 2.0f);
    game.pins->AddPhysicsDrag(10.0f);
    game.Roll(AimedRelease(0.15f, 0.11f, R::HeadPinDistance, 8.0f, -3.0f), 0.0f);
    game.FinishRoll();
    game.pins->RestorePhysicsDrag();
    game.pins->DeactiveDeadPin();
    const std::vector<int> standing = game.pins->GetRemained();
    ASSERT_FALSE(standing.empty());
    for (const int pinNo : standing)
        EXPECT_EQ(PhysicsOf(*game.pins->GetPin(pinNo - 1)), first[static_cast<size_t>(pinNo - 1)])
            << "pin " << pinNo;
    game.Close();
}
} // namespace
} // namespace zorvo::test
