// The trajectory preview on the built lane: its path against the real roll of the same release,
// that it leaves the game's world alone, its rerun rule, its dots, line and pin probe, and the LEDs.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShareObject.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/host/GameHost.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/LaneRegulation.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoLaneInfo.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/lane/view/PreviewWorld.h"
#include "game/lane/view/ZorvoGuideLed.h"
#include "game/lane/view/ZorvoSimmulateBall.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <memory>
#include <vector>

namespace zorvo
{
namespace
{
namespace R = LaneRegulation;
constexpr int kBall = 10001;
constexpr double kFrame = 1.0 / 60.0;

// Hears what the preview announces.
class PreviewProbe : public Component
{
    ZORVO_CLASS(PreviewProbe, Component)

public:
    std::vector<std::vector<int>> highlights;
    int highlightOffs = 0;
    std::vector<glm::vec3> ledPath;
    void UI_EVENT_PIN_NAVI_HIGHLIGHT_ON(const std::vector<int>& pins) { highlights.push_back(pins); }
    void UI_EVENT_PIN_NAVI_HIGHLIGHT_OFF() { ++highlightOffs; }
    void EVENT_GUIDE_LED_SIM_POSITION(const std::vector<glm::vec3>& path) { ledPath = path; }

protected:
    void Awake() override
    {
        WyEventListener::AddListener(StaticClass(), this, "EVENT_");
        WyEventListener::AddListener("UI_EVENT_PIN_NAVI_HIGHLIGHT_ON", this);
        WyEventListener::AddListener("UI_EVENT_PIN_NAVI_HIGHLIGHT_OFF", this);
    }
    void OnDestroy() override { WyEventListener::RemoveListener(this); }
};
} // namespace
ZORVO_CLASS_INFO(PreviewProbe,
                 ZORVO_HANDLER(UI_EVENT_PIN_NAVI_HIGHLIGHT_ON) ZORVO_HANDLER(UI_EVENT_PIN_NAVI_HIGHLIGHT_OFF)
                     ZORVO_HANDLER(EVENT_GUIDE_LED_SIM_POSITION))

namespace
{
struct Shot
{
    glm::vec3 position;
    glm::vec3 velocity;
    glm::vec3 angularVelocity;
};

// A straight ball down the centre, and a hook: released right of centre angled left, spinning.
const Shot kStraight{{0.0f, R::BallRadius, -0.3f}, {0.0f, 0.0f, 7.5f}, {-70.0f, 0.0f, 0.0f}};
const Shot kHook{{0.25f, R::BallRadius, -0.3f}, {0.0f, 0.0f, 7.0f}, {-50.0f, 0.0f, 5.0f}};
// Where a ball's centre is when it first touches the head pin (at its widest a pin is 6 cm round).
constexpr float kFirstContactZ = R::HeadPinDistance - R::BallRadius - 0.06f;

class Preview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WyEventListener::ClearAll();
        WyShareObject::Clear();
        host = std::make_unique<GameHost>();
        host->GetRuntime().SetFramesSeen(true); // as a window shows it
        SceneObject::Create("ResourceManager")->AddComponent<ZorvoResourceManager>();
        lane = host->BuildLane();
        pins = lane->GetComponent<ZorvoPinManager>();
        pins->SetupPinIfNeed();
        probe = SceneObject::Create("Probe")->AddComponent<PreviewProbe>();
        preview = SceneObject::Create("LaneMaster")->AddComponent<ZorvoSimmulateBall>();
        preview->BindLane(lane);
        Step(2);
        // What aiming does: the lane stops stepping itself, the pins' real colliders go off and
        // their preview colliders on.
        LanePhysics::Current()->SetAutoSimulation(false);
        pins->EnablePinCollider(false);
        pins->EnablePinColliderSim(true);
    }
    void TearDown() override
    {
        host.reset();
        WyEventListener::ClearAll();
        WyShareObject::Clear();
    }
    void Step(int n = 1) { host->RunFrames(n, kFrame); }
    // One run of the shot from a fresh input; true when it finished within the frames.
    bool Run(const Shot& s, glm::vec3 input = {5.0f, 0.0f, 0.0f}, int frames = 120)
    {
        const int before = preview->FinishedRuns();
        preview->SimmulateStepByStep(input, s.velocity, s.angularVelocity, 1.0f, false);
        for (int i = 0; i < frames && preview->FinishedRuns() == before; ++i)
            Step(1);
        return preview->FinishedRuns() > before;
    }
    void Enable(const Shot& s) { preview->EnableSimmulation(true, s.position, kBall); }

    std::unique_ptr<GameHost> host;
    SceneObject* lane = nullptr;
    ZorvoPinManager* pins = nullptr;
    PreviewProbe* probe = nullptr;
    ZorvoSimmulateBall* preview = nullptr;
};

TEST_F(Preview, ThePathIsTheRealRollOfTheSameRelease)
{
    // With the shoes the line runs on into the pins: there too it is the real roll's path.
    const struct
    {
        Shot shot;
        bool shoes;
    } cases[] = {{kStraight, false}, {kHook, false}, {kStraight, true}, {kHook, true}};
    for (const auto& [shot, shoes] : cases)
    {
        SCOPED_TRACE(shoes ? "with the shoes" : "without the shoes");
        // A full rack for each case (a run into the pins knocks them down).
        pins->ClearPin();
        pins->SetupPinIfNeed();
        Step(2);
        pins->EnablePinCollider(false);
        pins->EnablePinColliderSim(true);
        WyEventListener::Broadcast("EVENT_ON_USE_SHOES_ITEM", {shoes});
        Enable(shot);
        ASSERT_TRUE(Run(shot));
        const std::vector<glm::vec3> line = preview->listSimPosition;
        ASSERT_GE(line.size(), 10u);
        // The same release on a real ball of the same template, one lane step per fixed update.
        SceneObject* real = WyShareObject::Get<ZorvoResourceManager>(ZorvoResourceManager::kRegistryKey)
                                ->InstantiateBall(kBall, nullptr);
        ZorvoBall* ball = real->GetComponent<ZorvoBall>();
        ball->GetSceneObject().GetTransform().SetPosition(shot.position);
        Step(1);
        pins->EnablePinCollider(true);
        pins->EnablePinColliderSim(false);
        ball->Shoot(shot.position, shot.angularVelocity, shot.velocity, false);
        // Line point j was taken after preview step 6j, that is after 4 (6j + 1) lane steps.
        int steps = 0;
        for (size_t j = 0; j < line.size(); ++j)
        {
            const int due = 4 * (6 * static_cast<int>(j) + 1);
            for (; steps < due; ++steps)
                LanePhysics::Current()->Simulate(LanePhysics::kFixedStep);
            const glm::vec3 p = ball->GetRigidbody()->Body().Position();
            // Among the pins the preview's rack (asleep as it stood) and the lane's part by a few
            // centimetres once they are struck; up to them the paths are one.
            const float near = p.z < kFirstContactZ ? 0.01f : 0.05f;
            EXPECT_NEAR(line[j].x, p.x, near) << "point " << j << " at z " << p.z;
            EXPECT_NEAR(line[j].z, p.z, near) << "point " << j;
        }
        if (shoes)
            EXPECT_GT(line.back().z, R::HeadPinDistance) << "the line reaches past the head pin";
        else
        {
            EXPECT_LT(line.back().z, ZorvoSimmulateBall::kLineEndZ);
            EXPECT_GT(line.back().z, 15.5f) << "the line reaches close to its cut";
        }
        SceneObject::Destroy(real);
        preview->EnableSimmulation(false, glm::vec3(0.0f), kBall);
        pins->EnablePinCollider(false);
        pins->EnablePinColliderSim(true);
        Step(1);
    }
    WyEventListener::Broadcast("EVENT_ON_USE_SHOES_ITEM", {false});
}

TEST_F(Preview, ARunLeavesEveryBodyOfTheGamesWorldAsItWas)
{
    std::vector<Collider*> colliders;
    lane->GetComponentsInChildren<Collider>(colliders, true);
    struct Pose
    {
        glm::vec3 p;
        glm::quat q;
        glm::vec3 v;
        bool sleeping;
    };
    auto snapshot = [&]
    {
        std::vector<Pose> poses;
        for (Collider* c : colliders)
        {
            const RigidBody& b = c->Body();
            poses.push_back({b.Position(), b.Rotation(), b.LinearVelocity(), b.IsSleeping()});
        }
        return poses;
    };
    const std::vector<Pose> before = snapshot();
    const auto steps = LanePhysics::Current()->StepCount();
    Enable(kStraight);
    ASSERT_TRUE(Run(kStraight));
    EXPECT_EQ(LanePhysics::Current()->StepCount(), steps) << "the game's world was not stepped";
    const std::vector<Pose> after = snapshot();
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ(before[i].p, after[i].p) << colliders[i]->GetSceneObject().GetPath();
        EXPECT_EQ(before[i].q, after[i].q);
        EXPECT_EQ(before[i].v, after[i].v);
        EXPECT_EQ(before[i].sleeping, after[i].sleeping);
    }
}

TEST_F(Preview, RunsRepeatOnlyWhileTheInputMovesAndForASecondAfter)
{
    Enable(kStraight);
    const glm::vec3 input{2.0f, 0.0f, 0.0f};
    ASSERT_TRUE(Run(kStraight, input));
    EXPECT_TRUE(Run(kStraight, input)) << "within a second of the move a still input still reruns";
    Step(70);
    const int runs = preview->FinishedRuns();
    preview->SimmulateStepByStep(input, kStraight.velocity, kStraight.angularVelocity, 1.0f, false);
    Step(30);
    EXPECT_EQ(preview->FinishedRuns(), runs) << "a still input after a second: the run ends at once";
    EXPECT_FALSE(preview->isSimmulating);
    EXPECT_TRUE(Run(kStraight, input + glm::vec3(0.0f, 0.11f, 0.0f))) << "a move over 0.1 starts one";
}

TEST_F(Preview, ARerunOfTheSameReleaseShowsTheLastPathWithoutRollingAgain)
{
    Enable(kStraight);
    const glm::vec3 input{2.0f, 0.0f, 0.0f};
    ASSERT_TRUE(Run(kStraight, input));
    const std::vector<glm::vec3> path = preview->listSimPosition;
    const auto steps = preview->GetPreviewWorld()->Launches();
    probe->ledPath.clear();
    ASSERT_TRUE(Run(kStraight, input));
    EXPECT_EQ(preview->GetPreviewWorld()->Launches(), steps);
    EXPECT_EQ(preview->listSimPosition, path);
    EXPECT_EQ(probe->ledPath, path) << "the LEDs hear the path again";

    // A still hand's release wanders by a few millionths (the held ball shakes): the same path.
    Shot wandering = kStraight;
    wandering.velocity.z *= 1.0f + 3e-6f;
    wandering.angularVelocity.x *= 1.0f - 5e-6f;
    ASSERT_NE(wandering.velocity.z, kStraight.velocity.z);
    ASSERT_TRUE(Run(wandering, input));
    EXPECT_EQ(preview->GetPreviewWorld()->Launches(), steps);
    // A ten-thousandth more speed is another release, and so is a sign turned (+0 to -0).
    Shot faster = kStraight;
    faster.velocity.z *= 1.0f + 1e-4f;
    Shot signed0 = kStraight;
    signed0.velocity.x = -0.0f;
    float away = 0.5f;
    for (const Shot& other : {faster, signed0})
    {
        const glm::vec3 moved = input + glm::vec3(0.0f, away += 0.5f, 0.0f);
        ASSERT_TRUE(Run(kStraight, moved)); // the hand moved: this is the last run now
        const auto before = preview->GetPreviewWorld()->Launches();
        ASSERT_TRUE(Run(other, moved));
        EXPECT_GT(preview->GetPreviewWorld()->Launches(), before);
    }

    Shot turned = kStraight;
    turned.velocity.x += 0.05f;
    ASSERT_TRUE(Run(turned, input));
    EXPECT_GT(preview->GetPreviewWorld()->Launches(), steps) << "another release rolls";
    EXPECT_NE(preview->listSimPosition, path);
    // A new copy of the lane (the next pull) rolls even the same release again.
    Enable(kStraight);
    const auto rebuilt = preview->GetPreviewWorld()->Launches();
    ASSERT_TRUE(Run(kStraight, input + glm::vec3(0.0f, 0.2f, 0.0f)));
    ASSERT_TRUE(Run(kStraight, input + glm::vec3(0.0f, 0.2f, 0.0f)));
    EXPECT_GT(preview->GetPreviewWorld()->Launches(), rebuilt);
    EXPECT_EQ(preview->listSimPosition, path);
}

TEST_F(Preview, EachRunMeetsTheRackAsItStandsWhateverTheRunBeforeKnockedDown)
{
    // Runs roll on into the pins (with the shoes the line shows it): a run after one that scattered
    // the copy's rack takes the same path as on an untouched rack.
    WyEventListener::Broadcast("EVENT_ON_USE_SHOES_ITEM", {true});
    Enable(kStraight);
    ASSERT_TRUE(Run(kStraight, {2.0f, 0.0f, 0.0f}));
    const std::vector<glm::vec3> path = preview->listSimPosition;
    ASSERT_GT(path.back().z, R::HeadPinDistance);
    // Off the middle, into the pins too: it scatters the rack another way.
    const Shot offCentre{{0.08f, R::BallRadius, -0.3f}, {0.0f, 0.0f, 7.5f}, {-70.0f, 0.0f, 0.0f}};
    ASSERT_TRUE(Run(offCentre, {3.0f, 0.0f, 0.0f}));
    ASSERT_GT(preview->listSimPosition.back().z, R::HeadPinDistance);
    ASSERT_TRUE(preview->GetPreviewWorld()->RackDisturbed());
    ASSERT_TRUE(Run(kStraight, {2.0f, 0.0f, 0.0f}));
    EXPECT_EQ(preview->listSimPosition, path);
    WyEventListener::Broadcast("EVENT_ON_USE_SHOES_ITEM", {false});
}

TEST_F(Preview, TheCopysPinsAnswerOnlyTheBall)
{
    // A straight ball down the middle strikes the head pin and the pins behind it; the corner pins
    // stand out of its reach and only pin action could topple them.
    WyEventListener::Broadcast("EVENT_ON_USE_SHOES_ITEM", {true});
    Enable(kStraight);
    ASSERT_TRUE(Run(kStraight));
    ASSERT_GT(preview->listSimPosition.back().z, R::HeadPinDistance);
    const std::vector<int> moved = preview->GetPreviewWorld()->MovedPins();
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(moved.front(), 1) << "the head pin is struck";
    for (const int corner : {7, 10})
        EXPECT_EQ(std::count(moved.begin(), moved.end(), corner), 0) << "pin " << corner;
    // The struck pins fly on through the walls; past them they can meet the ball no more and leave
    // the steps: the copy's world falls asleep but for the ball.
    PreviewWorld& copy = *preview->GetPreviewWorld();
    for (int i = 0; i < 300; ++i)
        copy.Step(LanePhysics::kFixedStep);
    EXPECT_FALSE(copy.RackAwake());
    WyEventListener::Broadcast("EVENT_ON_USE_SHOES_ITEM", {false});
}

TEST_F(Preview, DotsShowAllButTheLastPlacedAndTheLineStopsBeforeThePins)
{
    Enable(kStraight);
    ASSERT_TRUE(Run(kStraight));
    const int placed = preview->PlacedDotCount();
    ASSERT_GE(placed, 2);
    for (int i = 0; i < ZorvoSimmulateBall::constMaxDot; ++i)
        EXPECT_EQ(preview->arrayDot[static_cast<size_t>(i)]->ActiveSelf(), i < placed - 1) << "dot " << i;
    for (const glm::vec3& p : preview->listSimPosition)
    {
        EXPECT_LT(p.z, ZorvoSimmulateBall::kLineEndZ);
        EXPECT_FLOAT_EQ(p.y, ZorvoSimmulateBall::kLineHeight);
    }
    EXPECT_EQ(probe->ledPath, preview->listSimPosition) << "the LEDs get the finished line";
    EXPECT_TRUE(probe->highlights.empty());
    EXPECT_EQ(probe->highlightOffs, 0) << "no pin probe without the shoes";
    // Past z 18 the dots are twice as dense: consecutive dots there lie closer together.
    float farGap = 0.0f, nearGap = 0.0f;
    for (int i = 1; i + 1 < placed; ++i)
    {
        const glm::vec3 a = preview->arrayDot[static_cast<size_t>(i - 1)]->GetTransform().GetPosition();
        const glm::vec3 b = preview->arrayDot[static_cast<size_t>(i)]->GetTransform().GetPosition();
        if (a.z > 5.0f && b.z < 15.0f)
            nearGap = std::max(nearGap, b.z - a.z);
        if (a.z > 18.05f)
            farGap = std::max(farGap, b.z - a.z);
    }
    if (farGap > 0.0f)
    {
        EXPECT_LT(farGap, nearGap * 0.75f);
    }
}

TEST_F(Preview, WithTheShoesTheLineRunsIntoThePinsAndThePinsItMeetsAreAnnounced)
{
    WyEventListener::Broadcast("EVENT_ON_USE_SHOES_ITEM", {true});
    Enable(kStraight);
    ASSERT_TRUE(Run(kStraight));
    EXPECT_GT(preview->listSimPosition.back().z, ZorvoSimmulateBall::kLineEndZ);
    ASSERT_EQ(probe->highlights.size(), 1u);
    const std::vector<int>& hit = probe->highlights.front();
    ASSERT_FALSE(hit.empty());
    EXPECT_EQ(hit.front(), 0) << "the head pin first (indices are pin number - 1)";
    // A ball into the left gutter meets no pin.
    const Shot gutter{{-0.45f, R::BallRadius, -0.3f}, {-0.3f, 0.0f, 7.0f}, {-60.0f, 0.0f, 0.0f}};
    ASSERT_TRUE(Run(gutter, {9.0f, 0.0f, 0.0f}));
    EXPECT_EQ(probe->highlights.size(), 1u);
    EXPECT_EQ(probe->highlightOffs, 1);
}

TEST_F(Preview, DisablingStopsARunAndPutsThePreviewBallBack)
{
    Enable(kStraight);
    preview->SimmulateStepByStep({3.0f, 0.0f, 0.0f}, kStraight.velocity, kStraight.angularVelocity, 1.0f,
                                 false);
    Step(2);
    ASSERT_TRUE(preview->isSimmulating);
    const glm::vec3 home{0.1f, R::BallRadius, -0.3f};
    preview->EnableSimmulation(false, home, kBall);
    EXPECT_FALSE(preview->isSimmulating);
    Step(5);
    EXPECT_EQ(preview->FinishedRuns(), 0);
    EXPECT_NEAR(glm::distance(preview->scriptBallForSim->GetPosition(), home), 0.0f, 1e-5f);
    for (const Handle<SceneObject>& dot : preview->arrayDot)
        EXPECT_FALSE(dot->ActiveSelf());
}

// The lane's lamps, built on a lane object of their own.
class GuideLed : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WyEventListener::ClearAll();
        host = std::make_unique<GameHost>();
        leds = SceneObject::Create("LaneMaster")->AddComponent<ZorvoGuideLed>();
        leds->Build(SceneObject::Create("Lane"));
        ASSERT_FALSE(leds->arrayLed2.empty());
    }
    void TearDown() override
    {
        WyEventListener::ClearAll();
        host.reset();
    }

    std::unique_ptr<GameHost> host;
    ZorvoGuideLed* leds = nullptr;
};

TEST_F(GuideLed, LampsNearThePathLightAndTheRestGoDark)
{
    WyEventListener::Broadcast("EVENT_GUIDE_LED_SIM_POSITION",
                               {std::vector<glm::vec3>{{0.2f, 0.1f, 0.0f}, {0.2f, 0.1f, 20.0f}}});
    WyEventListener::Broadcast("EVENT_GUIDE_LED_ACTIVE", {true});
    host->RunFrames(20, kFrame);
    int lit = 0;
    for (const Handle<SceneObject>& h : leds->arrayLed2)
    {
        const float dx = std::abs(h->GetTransform().GetPosition().x - 0.2f);
        EXPECT_EQ(ZorvoGuideLed::IsLit(*h.Get()), dx < 0.075f) << "lamp at dx " << dx;
        lit += ZorvoGuideLed::IsLit(*h.Get()) ? 1 : 0;
    }
    EXPECT_GT(lit, 0);
    WyEventListener::Broadcast("EVENT_GUIDE_LED_ACTIVE", {false});
    for (const Handle<SceneObject>& h : leds->arrayLed2)
        EXPECT_FALSE(ZorvoGuideLed::IsLit(*h.Get()));
}

// A path that turns back lights each lamp by the last pair of points whose depths hold it, and
// leaves the lamps beside no pair as they were; a lamp whose renderer was replaced shows on the new one.
TEST_F(GuideLed, TheLastPairOverALampDecidesItAndLampsBesideNoneKeepTheirState)
{
    leds->listPosition = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 20.0f}};
    leds->UpdateLeds();

    // Down the lane at x 0.2 to 7 m, across, and back up at x -0.2 to 5 m: the 3 m row follows the
    // first pair, the 6 m row the last, the 9 m and 12 m rows no pair at all.
    leds->listPosition = {{0.2f, 0.0f, 0.0f}, {0.2f, 0.0f, 7.0f}, {-0.2f, 0.0f, 7.001f}, {-0.2f, 0.0f, 5.0f}};
    SceneObject* replaced = nullptr;
    for (const Handle<SceneObject>& h : leds->arrayLed2)
        if (const glm::vec3 p = h->GetTransform().GetPosition();
            p.z > 5.0f && p.z < 7.0f && std::abs(p.x + 0.2f) < 0.03f)
            replaced = h.Get();
    ASSERT_NE(replaced, nullptr);
    leds->UpdateLeds(); // the lamps' renderers are known from here on
    auto* old = replaced->GetComponent<render::MeshRenderer>();
    replaced->AddComponent<render::MeshRenderer>()->SetSharedMaterial(old->GetSharedMaterial());
    SceneObject::Destroy(old);
    leds->UpdateLeds();

    int lit = 0;
    for (const Handle<SceneObject>& h : leds->arrayLed2)
    {
        const glm::vec3 p = h->GetTransform().GetPosition();
        const float pathX = p.z < 4.0f ? 0.2f : p.z < 7.0f ? -0.2f : 0.0f;
        EXPECT_EQ(ZorvoGuideLed::IsLit(*h.Get()), std::abs(p.x - pathX) < 0.075f)
            << "lamp at x " << p.x << ", z " << p.z;
        lit += ZorvoGuideLed::IsLit(*h.Get()) ? 1 : 0;
    }
    EXPECT_GT(lit, 0);
    EXPECT_TRUE(ZorvoGuideLed::IsLit(*replaced));
}
} // namespace
} // namespace zorvo
