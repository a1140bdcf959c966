// The ball's statistics, release and friction switching, the oil patterns and the floor.

#include "tests/game/lane/LaneFixture.h"

#include "engine/physics/Collider.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderable.h"
#include "game/core/PrefsMgr.h"
#include "game/data/ZorvoSocketTables.h"
#include "game/lane/FloorFrictionCtrl.h"
#include "game/lane/OilZoneMgr.h"

namespace zorvo::test
{
namespace
{
namespace R = LaneRegulation;

// Each test starts from the lane, rack and ball that LaneTest sets up, changes the ball or floor
// directly, and reads the result from the physics material, the body or the probe. Several tests
// call a collision callback or a setter themselves instead of rolling the ball, so a failure
// points at one rule. Both helpers look their object up afresh on every call and dereference it
// unchecked, so they need a ball with a collider and a lane with a child named Floor.
class Ball : public LaneTest
{
protected:
    const PhysicsMaterial& BallMaterial() { return ball->GetCollider()->Material(); }
    ZorvoLaneCollider& Floor() { return *lane->FindChild("Floor")->GetComponent<ZorvoLaneCollider>(); }
};

TEST_F(Ball, StatisticsComeFromTheBallTable)
{
    // The two records disagree on purpose: had weight come from level 1, the mass would be 10 lb,
    // about 4.54 kg, instead of 14 lb, about 6.35 kg.
    ZorvoSocket::BallInfo level1;
    level1.type = static_cast<int>(eBALL_TYPE::BOUNCE);
    level1.lbs = 10.0f;
    ZorvoSocket::BallInfo level3 = level1;
    level3.type = 0; // the type is read from level 1
    level3.lbs = 14.0f;
    level3.power_min = 5.0f;
    level3.power_max = 8.5f;
    level3.curve_min = 0.3f;
    level3.curve_max = 2.5f;
    level3.arrow_speed_max = 1.2f;
    ball->ApplyBallInfo(level3, level1, true);
    EXPECT_FLOAT_EQ(ball->GetRigidbody()->Body().Mass(), 14.0f * 0.453599f);
    EXPECT_EQ(ball->m_eBallType, eBALL_TYPE::BOUNCE);
    EXPECT_FLOAT_EQ(ball->BallThrowSpeedMax(), 8.5f);
    EXPECT_FLOAT_EQ(ball->BallAngularSpeedMax(), 2.5f);
    EXPECT_FLOAT_EQ(BallMaterial().bounciness, 0.95f);
    // With Maximum the larger bounciness of the two touching materials counts, so a duller floor
    // cannot damp the 0.95.
    EXPECT_EQ(BallMaterial().bounceCombine, CombineMode::Maximum);
}

TEST_F(Ball, TheTutorialBallGetsNoBounce)
{
    ZorvoSocket::BallInfo level1;
    level1.type = static_cast<int>(eBALL_TYPE::BOUNCE);
    level1.lbs = 9.0f;
    const float before = BallMaterial().bounciness;
    // The false third argument leaves the bounce out although the type is BOUNCE; the weight still
    // applies, 9 lb or about 4.08 kg.
    ball->ApplyBallInfo(level1, level1, false);
    EXPECT_FLOAT_EQ(BallMaterial().bounciness, before);
    EXPECT_FLOAT_EQ(ball->GetRigidbody()->Body().Mass(), 9.0f * 0.453599f);
}

TEST_F(Ball, TheArrowSwingsOnlyWithAllThreeArrowFigures)
{
    struct Case
    {
        float angleMin, angleMax, timeMin, timeMax;
        bool swings;
    };
    // The first case has a zero minimum time and still swings, so that figure is not required. The
    // others each zero one of the three that are.
    for (const Case c : {Case{5, 30, 0, 1.5f, true}, Case{0, 30, 1, 1.5f, false}, Case{5, 0, 1, 1.5f, false},
                         Case{5, 30, 1, 0, false}})
    {
        ball->ArrowAngleMin = c.angleMin;
        ball->ArrowAngleMax = c.angleMax;
        ball->ArrowTimeMin = c.timeMin;
        ball->ArrowTimeMax = c.timeMax;
        EXPECT_EQ(ball->HasArrowFactor(), c.swings);
    }
}

TEST_F(Ball, OilTakesTheSmallerFrictionAndTheDryLaneTheLarger)
{
    // The floor's 0.18 and the ball's 0.02 lie far apart, so the combined value tells which rule
    // was used: the minimum gives 0.02, the maximum 0.18.
    Floor().SetDryFriction(0.18f);
    ball->SetFriction(0.02f);
    EXPECT_EQ(BallMaterial().frictionCombine, CombineMode::Minimum);
    EXPECT_FLOAT_EQ(BallMaterial().dynamicFriction, 0.02f);
    EXPECT_FLOAT_EQ(
        CombinedFriction(BallMaterial(), Floor().GetSceneObject().GetComponent<Collider>()->Material()),
        0.02f);
    ball->SetToDryZoneFriction();
    EXPECT_EQ(BallMaterial().frictionCombine, CombineMode::Maximum);
    EXPECT_FLOAT_EQ(
        CombinedFriction(BallMaterial(), Floor().GetSceneObject().GetComponent<Collider>()->Material()),
        0.18f);
    // No value is passed here: the ball must have kept the 0.02 from SetFriction through the
    // switch to the dry lane.
    ball->SetToOilZoneFriction(); // the last target again
    EXPECT_FLOAT_EQ(BallMaterial().dynamicFriction, 0.02f);
}

TEST_F(Ball, OnlyTheNamedPatternShows)
{
    OilZoneMgr& oil = *lane->GetComponent<OilZoneMgr>();
    // Pairs of requested and shown pattern. The order matters: 8 comes right after 7, so an
    // unknown number must hide the pattern showing before it, not leave it up.
    for (const auto& [type, shown] :
         {std::pair{3, 3}, std::pair{0, 0}, std::pair{7, 7}, std::pair{8, 0}, std::pair{-1, 0}})
    {
        oil.ActivateOilzone(type);
        EXPECT_EQ(oil.ActiveOilzone(), shown) << type;
    }
    EXPECT_TRUE(ZorvoLaneBuilder::OilPattern(0).empty());
    // Starts at 1 because pattern 0 is the bare lane and has no patches to compare.
    for (int type = 1; type < ZorvoLaneBuilder::kOilPatternCount; ++type)
        for (const OilPatch& p : ZorvoLaneBuilder::OilPattern(type))
            EXPECT_LT(p.friction, tuning.dryFriction) << "oil is slippery where it lies";
}

TEST_F(Ball, TheCameraTurnIsAnnouncedOncePerPassBeyondFifteenMetres)
{
    Collision touching;
    auto touchAt = [&](float z)
    {
        // The body is placed and the floor's callback called by hand, so no physics step moves the
        // ball away from the exact z under test.
        ball->GetRigidbody()->Body().SetPosition(glm::vec3(0.0f, R::BallRadius, z));
        static_cast<PhysicsReceiver&>(Floor()).OnCollisionStay(*ball->GetCollider(), touching);
    };
    // 14 is short of the mark, 15.5 announces, and 16 stays silent as the same pass. Exactly 15
    // does not count as beyond and arms the announcement again, so 16.5 gives the second.
    for (const float z : {14.0f, 15.5f, 16.0f, 15.0f, 16.5f})
        touchAt(z);
    EXPECT_EQ(probe->cameraTurns, 2);
}

TEST_F(Ball, TheRunUpEndsAtTheShootPosition)
{
    ball->SetPosition(glm::vec3(0.1f, 0.5f, -2.0f));
    const glm::vec3 shoot(0.2f, R::BallRadius, -0.3f);
    ball->MovePathByTween(shoot, glm::vec3(0.0f, 0.0f, 1.0f), 0.35f);
    EXPECT_TRUE(ball->IsMoving());
    // Starts above the ball's initial height of 0.5, so only a sampled position can bring it below
    // that.
    float lowest = 1.0f;
    // 40 frames of 0.01 s make 0.4 s, a little more than the 0.35 s the move takes.
    for (int i = 0; i < 40; ++i)
    {
        Step(1, 0.01);
        lowest = std::min(lowest, ball->GetPosition().y);
    }
    EXPECT_FALSE(ball->IsMoving());
    EXPECT_LT(glm::length(ball->GetPosition() - shoot), 1e-5f);
    EXPECT_LT(lowest, 0.5f);
}

TEST_F(Ball, ShakingSwaysTheMeshNotTheBall)
{
    ball->EnableShake(true);
    ball->SetShakeParam(0.006f, 75.0f);
    const glm::vec3 body = ball->GetPosition();
    float farthest = 0.0f;
    for (int i = 0; i < 10; ++i)
    {
        Step(1, 0.01);
        // The largest offset is kept because a swaying mesh passes near its centre, where a single
        // sample could read almost zero.
        farthest = std::max(farthest, glm::length(ball->m_objMesh->GetTransform().GetLocalPosition()));
    }
    EXPECT_GT(farthest, 0.001f);
    // Compared exactly: the shake may not move the ball itself even by a rounding error.
    EXPECT_EQ(ball->GetPosition(), body);
    ball->EnableShake(false);
    // No frame runs after EnableShake(false), so that call itself has to put the mesh back at its
    // centre.
    EXPECT_EQ(ball->m_objMesh->GetTransform().GetLocalPosition(), glm::vec3(0.0f));
}

TEST_F(Ball, TheSpinPreviewBallDrawsSeeThrough)
{
    ball->SetSpinMode();
    render::RenderFrame frame;
    for (const Handle<render::Renderable>& r : ball->renderCache)
        if (r.Get() && r.Get()->IsActiveAndEnabled())
            r.Get()->Collect(frame);
    // Without this an empty frame would pass, since the loop below would check nothing.
    ASSERT_FALSE(frame.meshes.empty());
    for (const render::MeshInstance& m : frame.meshes)
    {
        ASSERT_TRUE(m.material);
        EXPECT_EQ(m.material->blend, render::BlendMode::Alpha);
        EXPECT_FLOAT_EQ(m.material->color.a, 0.25f);
    }
}

TEST_F(Ball, AnExactShotsEffectDoesNotOutliveItsTime)
{
    PrefsMgr::UseStore(nullptr);
    // Quality 0 allows the effect, while the default of 2 suppresses it, as the next test shows; a
    // larger number means a lower quality.
    PrefsMgr::Instance().SetInt(PrefsMgr::strGraphicQuality, 0);
    runtime->RegisterTemplate("fx/exact",
                              [](SceneObject* parent) { return SceneObject::Create("ExactFx", parent); });
    ball->m_templateExactEffect = "fx/exact";
    ball->Shoot(glm::vec3(0.0f, R::BallRadius, 0.3f), glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), true);
    EXPECT_NE(runtime->FindObject("ExactFx"), nullptr);
    // The division gives the lifetime in frames of 0.01 s, and five more cover the fraction the
    // cast drops. A lifetime of 2 s would run 205 frames.
    Step(static_cast<int>(ZorvoBall::kExactEffectLifetime / 0.01f) + 5, 0.01);
    EXPECT_EQ(runtime->FindObject("ExactFx"), nullptr);
    // The preferences are shared by the whole process, so the quality set above must not reach
    // later tests.
    PrefsMgr::UseStore(nullptr);
}

TEST_F(Ball, AtTheLowestQualityAnExactShotShowsNothing)
{
    PrefsMgr::UseStore(nullptr); // quality 2 by default
    runtime->RegisterTemplate("fx/exact",
                              [](SceneObject* parent) { return SceneObject::Create("ExactFx", parent); });
    ball->m_templateExactEffect = "fx/exact";
    ball->Shoot(glm::vec3(0.0f, R::BallRadius, 0.3f), glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), true);
    // Checked straight after Shoot, the moment at which the previous test does find the effect, so
    // its absence cannot come from expiry.
    EXPECT_EQ(runtime->FindObject("ExactFx"), nullptr);
}

TEST_F(Ball, TheFloorsFrictionIsRestoredWhenTheLaneGoes)
{
    Collider& floor = *lane->FindChild("Floor")->GetComponent<Collider>();
    const float original = floor.Material().dynamicFriction;
    Floor().SetDryFriction(0.31f);
    EXPECT_FLOAT_EQ(floor.Material().dynamicFriction, 0.31f);
    // Only the friction controller is destroyed. The floor object stays, so its material can still
    // be read after the next frame and must hold the value noted before SetDryFriction.
    SceneObject::Destroy(floor.GetSceneObject().GetComponent<FloorFrictionCtrl>());
    Step(1);
    EXPECT_FLOAT_EQ(floor.Material().dynamicFriction, original);
}
} // namespace
} // namespace zorvo::test
