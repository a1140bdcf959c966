// What the lane must get right before any game logic leans on it: gutter balls leave the pins
// alone, every rack comes to rest, the pins of one rack are the same pins for both balls, and the
// pins fly the way pins fly.

#include "tests/game/lane/LaneFixture.h"

#include "engine/physics/CollisionShape.h"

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
    // One fixed update of a roll under way: one physics step, one frame. Its length in seconds.
    float StepRoll()
    {
        const float dt = runtime->GetClock().GetFixedDeltaTime();
        Physics().Simulate(dt);
        Step(1, dt);
        return dt;
    }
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

namespace zorvo::test
{
namespace
{
namespace R = LaneRegulation;

// ---- a seeded grid of throws ------------------------------------------------------------------

enum class Hit
{
    Pocket,
    HeadOn,
    Light,
    High
};

struct GridThrow
{
    Hit kind;
    float offset; // m right of the head pin's centre where the ball crosses its row
    float angle;  // degrees toward the left at which it comes in
    float speed;  // m/s
};

struct GridResult
{
    GridThrow t;
    std::vector<int> standing; // pin numbers
    float restTime = -1.0f;    // s from the release until every pin is dead or asleep (-1: never)
    bool leftTheWorld = false;
};

constexpr float kGridSeconds = 5.0f;

// A rolling ball that crosses the head pin's row `offset` right of it, angled in from the right,
// released 2.5 m before the pins.
BallRelease GridRelease(const GridThrow& t)
{
    constexpr float runUp = 2.5f;
    const float x0 = t.offset + std::tan(glm::radians(t.angle)) * runUp;
    return BallRelease::RollingOnLane(x0, R::HeadPinDistance - runUp, t.offset, R::HeadPinDistance, t.speed);
}

bool InsideTheLane(const glm::vec3& p)
{
    return std::abs(p.x) < R::KickbackInnerX + 0.1f && p.y > -R::PitDepth - 0.3f && p.y < 3.0f &&
           p.z > -R::ApproachLength && p.z < R::PitEdge + R::PitLength + 0.7f;
}

GridResult Play(const GridThrow& t)
{
    Game game;
    game.Open();
    GridResult r{t};
    game.Roll(GridRelease(t), 0.0f);
    float time = 0.0f;
    while (time < kGridSeconds - 1e-4f)
    {
        time += game.StepRoll();
        for (int i = 0; i < game.pins->CountTotal(); ++i)
            r.leftTheWorld |= !InsideTheLane(game.pins->GetPin(i)->GetRigidbody()->Body().Position());
        if (r.restTime < 0.0f && game.pins->CountSleepingPin() == game.pins->CountTotal())
            r.restTime = time;
        else if (r.restTime >= 0.0f && game.pins->CountSleepingPin() != game.pins->CountTotal())
            r.restTime = -1.0f; // woken again
    }
    game.FinishRoll();
    r.standing = game.pins->GetRemained();
    game.Close();
    return r;
}

// 25 throws of each kind, drawn from a fixed seed.
std::vector<GridThrow> Grid()
{
    std::mt19937 random(20261227);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    std::vector<GridThrow> grid;
    for (int i = 0; i < 25; ++i)
    {
        grid.push_back({Hit::Pocket, uniform(0.045f, 0.075f), uniform(3.0f, 6.0f), uniform(7.0f, 9.0f)});
        grid.push_back({Hit::HeadOn, uniform(-0.01f, 0.01f), uniform(-1.0f, 1.0f), uniform(7.0f, 9.0f)});
        grid.push_back({Hit::Light, uniform(0.085f, 0.11f), uniform(3.0f, 6.0f), uniform(7.0f, 9.0f)});
        grid.push_back({Hit::High, uniform(0.015f, 0.035f), uniform(3.0f, 6.0f), uniform(7.0f, 9.0f)});
    }
    return grid;
}

const std::vector<GridResult>& GridResults()
{
    static const std::vector<GridResult> results = []
    {
        std::vector<GridResult> out;
        for (const GridThrow& t : Grid())
            out.push_back(Play(t));
        return out;
    }();
    return results;
}

// Standing pins that are not all neighbours of one another, the head pin down.
bool IsSplit(const std::vector<int>& standing)
{
    if (standing.size() < 2 || std::find(standing.begin(), standing.end(), 1) != standing.end())
        return false;
    const auto spots = R::PinSpots();
    std::vector<int> reached{standing.front()};
    for (size_t k = 0; k < reached.size(); ++k)
        for (const int pin : standing)
            if (std::find(reached.begin(), reached.end(), pin) == reached.end() &&
                glm::distance(spots[size_t(pin - 1)], spots[size_t(reached[k] - 1)]) < R::PinSpacing * 1.1f)
                reached.push_back(pin);
    return reached.size() < standing.size();
}

std::string Leave(const std::vector<int>& standing)
{
    if (standing.empty())
        return "X";
    std::string s;
    for (const int pin : standing)
        s += (s.empty() ? "" : "-") + std::to_string(pin);
    return s;
}

TEST(LanePinAction, RacksComeToRestInsideTheLane)
{
    // Every rack settles in time, and no pin ever leaves the lane.
    for (const GridResult& r : GridResults())
    {
        EXPECT_FALSE(r.leftTheWorld) << "offset " << r.t.offset << " angle " << r.t.angle;
        EXPECT_GE(r.restTime, 0.0f) << "pins still moving after " << kGridSeconds << " s: offset "
                                    << r.t.offset << " angle " << r.t.angle << " speed " << r.t.speed;
    }
}

TEST(LanePinAction, PocketStrikesHeadOnSplitsLightLeavesTheTenHighTheFour)
{
    struct Tally
    {
        int throws = 0, strikes = 0, splits = 0, ten = 0, four = 0;
        std::map<std::string, int> leaves;
    };
    std::map<Hit, Tally> tally;
    for (const GridResult& r : GridResults())
    {
        Tally& t = tally[r.t.kind];
        ++t.throws;
        t.strikes += r.standing.empty();
        t.splits += IsSplit(r.standing);
        t.ten += std::find(r.standing.begin(), r.standing.end(), 10) != r.standing.end();
        t.four += std::find(r.standing.begin(), r.standing.end(), 4) != r.standing.end();
        ++t.leaves[Leave(r.standing)];
    }
    constexpr const char* names[] = {"pocket", "head-on", "light", "high"};
    for (const auto& [kind, t] : tally)
    {
        std::string leaves;
        for (const auto& [leave, n] : t.leaves)
            leaves += " " + leave + ":" + std::to_string(n);
        std::printf("%-8s %2d throws: %2d strikes, %2d splits, 10 left %2d, 4 left %2d |%s\n",
                    names[int(kind)], t.throws, t.strikes, t.splits, t.ten, t.four, leaves.c_str());
    }
    const Tally& pocket = tally[Hit::Pocket];
    const Tally& headOn = tally[Hit::HeadOn];
    const Tally& light = tally[Hit::Light];
    const Tally& high = tally[Hit::High];
    EXPECT_GT(pocket.strikes * 2, pocket.throws) << "most pocket hits strike";
    EXPECT_GT(headOn.splits * 2, headOn.throws - headOn.strikes) << "head-on hits mostly split";
    EXPECT_GT(light.ten * 2, light.throws - light.strikes) << "light hits leave the 10";
    EXPECT_GT(high.four * 2, high.throws - high.strikes) << "high hits leave the 4";
}
} // namespace
} // namespace zorvo::test

namespace zorvo::test
{
namespace
{
namespace R = LaneRegulation;

// ---- the pin's shape --------------------------------------------------------------------------

TEST(LanePinShape, RaysMeasureTheRegulationBellyNeckAndHeight)
{
    // The pin's collider alone, base on the origin; widths are the mean over directions around it,
    // as a round pin's are the same in every direction.
    PhysicsWorld world;
    BodyDesc d;
    d.type = BodyType::Static;
    d.shape = ZorvoLaneBuilder::PinShape();
    RigidBody pin = world.CreateBody(d);
    ASSERT_TRUE(pin.IsValid());
    auto width = [&](float height)
    {
        constexpr int directions = 12;
        float sum = 0.0f;
        for (int i = 0; i < directions; ++i)
        {
            const float a = glm::pi<float>() * float(i) / float(directions);
            const glm::vec3 across(std::cos(a), 0.0f, std::sin(a));
            const glm::vec3 centre(0.0f, height, 0.0f);
            const auto near = world.Raycast(centre - across, across, 2.0f);
            const auto far = world.Raycast(centre + across, -across, 2.0f);
            if (!near || !far)
                return 0.0f;
            sum += glm::distance(near->point, far->point);
        }
        return sum / float(directions);
    };
    const struct
    {
        const char* what;
        float height, diameter, tolerance; // m
    } rings[] = {{"belly", R::PinBellyHeight, R::PinMaxDiameter, 0.0015f},
                 {"neck", R::PinNeckHeight, R::PinNeckDiameter, 0.0015f},
                 {"base", 0.75f * R::Inch, 2.828f * R::Inch, 0.002f},
                 {"head", 13.5f * R::Inch, 2.547f * R::Inch, 0.002f}};
    for (const auto& ring : rings)
        EXPECT_NEAR(width(ring.height), ring.diameter, ring.tolerance) << ring.what;
    const auto top = world.Raycast(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), 2.0f);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->point.y, R::PinHeight, 0.002f);
    // Its centre is the pin's centre of mass, so a pin body needs no wrapper around it.
    EXPECT_EQ(d.shape->Center(), glm::vec3(0.0f, R::PinCenterOfMassHeight, 0.0f));
}
} // namespace
} // namespace zorvo::test
