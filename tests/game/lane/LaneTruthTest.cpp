// What the lane must get right before any game logic leans on it: gutter balls leave the pins
// alone, every rack comes to rest, the pins of one rack are the same pins for both balls, and the
// pins fly the way pins fly.

#include "tests/game/lane/LaneFixture.h"

#include "engine/physics/CollisionShape.h"
#include "game/core/ZorvoGlobal.h"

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
    High,
    Shallow, // a pocket hit at under 3 degrees
    Hook     // thrown from the foul line with the game's spin, steered into the pocket
};

struct GridThrow
{
    Hit kind;
    float offset; // m right of the head pin's centre where the ball crosses its row
    float angle;  // degrees toward the left at which it comes in
    float speed;  // m/s
    // Hooks only: where it leaves the hand (m right of the centre), the spin's turn ratio and its
    // speed (rad/s) as the game's throw makes them.
    float heading = 0.0f, ratio = 0.0f, spin = 0.0f;
};

struct GridResult
{
    GridThrow t;
    std::vector<int> standing; // pin numbers
    float restTime = -1.0f;    // s from the release until every pin is dead or asleep (-1: never)
    bool leftTheWorld = false;
    std::string escape, restless; // what left, what still moved at the end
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

// A ball thrown the game's way from the foul line: at x0, heading angle degrees toward the right,
// spinning with the game's spin vector for a turn ratio and a spin (rad/s) and the hand's forward
// turn.
BallRelease ThrowFromTheFoulLine(float x0, float angle, float speed, float ratio, float spin)
{
    BallRelease r;
    r.position = glm::vec3(x0, R::BallRadius, -0.3f);
    r.velocity = speed * glm::vec3(std::sin(glm::radians(angle)), 0.0f, std::cos(glm::radians(angle)));
    r.angularVelocity = ZorvoBall::HandSpin(ZorvoGlobal::CalculateAngularVelocity(ratio, spin), r.velocity);
    return r;
}

// Where a ball crosses the head pin's row with no pins on the lane: x and the angle (degrees toward
// the left) it comes in at.
std::pair<float, float> CrossingOfTheHeadPinRow(const BallRelease& release)
{
    Game game;
    game.Open();
    game.pins->EnablePinCollider(false);
    game.Physics().SetAutoSimulation(false);
    game.ball->ResetRigidbody();
    game.ball->Shoot(release, false);
    for (int step = 0; step < 1000 && game.BallPosition().z < R::HeadPinDistance; ++step)
        game.StepRoll();
    const glm::vec3 p = game.BallPosition(), v = game.BallVelocity();
    game.Close();
    return {p.x, glm::degrees(std::atan2(-v.x, v.z))};
}

// A hook thrown from the foul line t.heading m right of the centre, turned until it crosses the
// head pin's row at t.offset (halving the range of headings: a ball turned further right crosses
// further right); t.angle becomes the angle it comes in at.
BallRelease SteeredHook(GridThrow& t)
{
    float right = 6.0f, left = -3.0f; // degrees toward the right
    BallRelease r;
    for (int i = 0; i < 16; ++i)
    {
        const float heading = 0.5f * (left + right);
        r = ThrowFromTheFoulLine(t.heading, heading, t.speed, t.ratio, t.spin);
        const auto [x, angle] = CrossingOfTheHeadPinRow(r);
        t.angle = angle;
        if (std::abs(x - t.offset) < 0.001f)
            break;
        (x > t.offset ? right : left) = heading;
    }
    return r;
}

// Plays a release on a fresh lane. The clock starts when the ball is 2.5 m before the head pin
// (where the grid's releases start), so a throw from the foul line gets the same time at the pins.
GridResult Play(const GridThrow& t, const BallRelease& release)
{
    constexpr float runUp = 2.5f;
    Game game;
    game.Open();
    GridResult r;
    r.t = t;
    game.Roll(release, 0.0f);
    float time = 0.0f;
    bool started = release.position.z >= R::HeadPinDistance - runUp - 1e-3f;
    for (int step = 0; time < kGridSeconds - 1e-4f && step < 2000; ++step)
    {
        const float dt = game.StepRoll();
        started |= game.BallPosition().z >= R::HeadPinDistance - runUp;
        if (!started)
            continue;
        time += dt;
        for (int i = 0; i < game.pins->CountTotal(); ++i)
            if (const glm::vec3 p = game.pins->GetPin(i)->GetRigidbody()->Body().Position();
                !InsideTheLane(p))
            {
                if (!r.leftTheWorld)
                    r.escape = "pin " + std::to_string(i + 1) + " at " + std::to_string(p.x) + ", " +
                               std::to_string(p.y) + ", " + std::to_string(p.z);
                r.leftTheWorld = true;
            }
        if (!InsideTheLane(game.BallPosition()))
        {
            r.escape = "the ball";
            r.leftTheWorld = true;
        }
        if (r.restTime < 0.0f && game.pins->CountSleepingPin() == game.pins->CountTotal())
            r.restTime = time;
        else if (r.restTime >= 0.0f && game.pins->CountSleepingPin() != game.pins->CountTotal())
            r.restTime = -1.0f; // woken again
    }
    if (r.restTime < 0.0f)
        for (int i = 0; i < game.pins->CountTotal(); ++i)
        {
            const RigidBody& b = game.pins->GetPin(i)->GetRigidbody()->Body();
            if (!b.IsSleeping())
                r.restless += "pin " + std::to_string(i + 1) + " at " + std::to_string(b.Position().x) +
                              ", " + std::to_string(b.Position().y) + ", " + std::to_string(b.Position().z) +
                              "; ";
        }
    game.FinishRoll();
    r.standing = game.pins->GetRemained();
    game.Close();
    return r;
}

GridResult Play(GridThrow t)
{
    if (t.kind == Hit::Hook)
    {
        const BallRelease r = SteeredHook(t);
        return Play(t, r);
    }
    return Play(t, GridRelease(t));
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
    // Carry against entry angle needs more balls than the kinds above: a pocket rate moves by
    // about a tenth between two sets of 40.
    std::mt19937 more(20261229);
    auto draw = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(more); };
    for (int i = 0; i < 100; ++i)
    {
        grid.push_back({Hit::Pocket, draw(0.045f, 0.075f), draw(3.0f, 6.0f), draw(7.0f, 9.0f)});
        grid.push_back({Hit::Shallow, draw(0.045f, 0.075f), draw(0.5f, 2.5f), draw(7.0f, 9.0f)});
    }
    for (int i = 0; i < 40; ++i)
        grid.push_back({Hit::Hook, draw(0.045f, 0.075f), 0.0f, draw(7.0f, 9.0f), draw(0.0f, 0.3f),
                        draw(0.3f, 0.6f), draw(8.0f, 19.0f)});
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

TEST(LanePinAction, NothingEverLeavesTheLaneAndEveryRackRestsInFiveSeconds)
{
    std::mt19937 random(20261229);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    struct Case
    {
        std::string what;
        BallRelease release;
    };
    std::vector<Case> cases;
    // The head-on ball that once sent the head pin over the kickback and off the lane for good.
    cases.push_back(
        {"escaped head-on", GridRelease({Hit::HeadOn, 0.00603097491f, 0.207305908f, 8.30330467f})});
    // Two kinds of throw, 120 of each (about 2 s); 1500 of each were run by hand once, and none left.
    const int n = 120;
    for (int i = 0; i < n; ++i)
    {
        const GridThrow t{Hit::Pocket, uniform(-0.4f, 0.4f), uniform(-6.0f, 6.0f), uniform(5.0f, 10.0f)};
        cases.push_back({"rolling " + std::to_string(t.offset) + " m, " + std::to_string(t.angle) + " deg, " +
                             std::to_string(t.speed) + " m/s",
                         GridRelease(t)});
        const float x0 = uniform(-0.45f, 0.45f), angle = uniform(-1.5f, 1.5f), speed = uniform(5.0f, 10.0f),
                    ratio = uniform(-0.6f, 0.6f), spin = uniform(6.0f, 19.0f);
        cases.push_back({"thrown " + std::to_string(x0) + " m, " + std::to_string(angle) + " deg, " +
                             std::to_string(speed) + " m/s, ratio " + std::to_string(ratio) + ", spin " +
                             std::to_string(spin),
                         ThrowFromTheFoulLine(x0, angle, speed, ratio, spin)});
    }
    int left = 0, restless = 0;
    for (const Case& c : cases)
    {
        const GridResult r = Play({}, c.release);
        left += r.leftTheWorld;
        restless += r.restTime < 0.0f;
        EXPECT_FALSE(r.leftTheWorld) << c.what << ": " << r.escape;
        EXPECT_GE(r.restTime, 0.0f) << c.what << ": still moving after " << kGridSeconds
                                    << " s: " << r.restless;
    }
    std::printf("%zu throws: %d left the lane, %d still moving\n", cases.size(), left, restless);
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
    constexpr const char* names[] = {"pocket", "head-on", "light", "high", "shallow", "hook"};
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
    const Tally& shallow = tally[Hit::Shallow];
    const Tally& hook = tally[Hit::Hook];
    float hookAngle = 0.0f;
    for (const GridResult& r : GridResults())
        hookAngle += r.t.kind == Hit::Hook ? r.t.angle / float(hook.throws) : 0.0f;
    std::printf("hooks came in at %.2f degrees on average\n", hookAngle);
    // About three pocket hits in four carry, fewer at a shallow angle.
    EXPECT_GE(pocket.strikes * 100, pocket.throws * 64) << "pocket hits carry about three in four";
    EXPECT_LE(pocket.strikes * 100, pocket.throws * 90) << "but not every one";
    EXPECT_GT(pocket.strikes * shallow.throws, shallow.strikes * pocket.throws)
        << "a steeper entry carries better";
    // Hooks thrown from the foul line the game's way (the hand's forward turn included) reach the
    // pins at six sevenths of their release speed and carry about four in ten; let go without the
    // forward turn they kept five sevenths and carried under three in ten.
    EXPECT_GE(hook.strikes * 100, hook.throws * 35) << "hooks thrown the game's way carry";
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
