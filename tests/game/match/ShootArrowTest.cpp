// The aim arrow: swing figures, the exact test, side-pull yaw, centre flash, tutorial freeze,
// remote aim and the glove's after-images.

#include "engine/core/SceneObject.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShakeObject.h"
#include "game/core/ZorvoConfig.h"
#include "game/lane/ZorvoBall.h"
#include "game/match/ZorvoShootArrow.h"
#include "tests/support/RuntimeFixture.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zorvo
{
namespace
{
// Counts the requests to show the release hint; a call with false leaves the count as it is.
class ReleaseListener : public Component
{
    ZORVO_CLASS(ReleaseListener, Component)

public:
    int shown = 0;
    void EVENT_TUTORIAL_SHOW_RELEASE(bool show) { shown += show ? 1 : 0; }
};
} // namespace
// Placed between two unnamed namespace blocks. Within one source file these are the same
// namespace, so the tests below can still name the class.
ZORVO_CLASS_INFO(ReleaseListener, ZORVO_HANDLER(EVENT_TUTORIAL_SHOW_RELEASE))

namespace
{
// Unit vector in the floor plane: 0 degrees points along +Z and positive angles turn toward +X, so
// 90 gives about (1, 0, 0).
glm::vec3 Yawed(float degrees)
{
    const float r = degrees * 3.14159265f / 180.0f;
    return {std::sin(r), 0.0f, std::cos(r)};
}

// Gives the ball round aim figures, from which the expected values in the tests are worked out.
// The arrow reaches the ball and the tutorial flag through lambdas that read the fixture's members
// when called, so a test can change either after SetUp.
class ShootArrow : public test::RuntimeTest
{
protected:
    void SetUp() override
    {
        test::RuntimeTest::SetUp();
        ball = SceneObject::Create("Ball")->AddComponent<ZorvoBall>();
        ball->ArrowAngleMin = 10.0f;
        ball->ArrowAngleMax = 30.0f;
        ball->ArrowTimeMin = 0.5f;
        ball->ArrowTimeMax = 1.5f;
        arrow = SceneObject::Create("Lane")->AddComponent<ZorvoShootArrow>();
        arrow->Build();
        arrow->activeBall = [this] { return ball; };
        arrow->isTutorialMode = [this] { return tutorial; };
    }
    void TearDown() override
    {
        // These two hooks are static and would carry over into the next test, so they are emptied
        // here whether or not the test set them.
        MyGlobals::SetGameModeTutorialQuery({});
        ZorvoShootArrow::tutorialSequence = {};
        test::RuntimeTest::TearDown();
    }
    ZorvoBall* ball = nullptr;
    ZorvoShootArrow* arrow = nullptr;
    bool tutorial = false;
};

// Power 0 gives the smallest angle and the longest time, 10 degrees and 1.5 s. At power 1 the
// angle is 30 and the ratio 3, which is 1.5 / 0.5. The glove then doubles the duration from 1.5 to
// 3 and the hold from 0.05 to 0.1.
TEST_F(ShootArrow, SwingFiguresFollowPowerAndTheSlowConditionDoublesSweepAndHold)
{
    arrow->SetDragPower(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(arrow->m_fCurMaxAngle, 10.0f);
    EXPECT_FLOAT_EQ(arrow->m_fElasedMulRatio, 1.0f);
    EXPECT_FLOAT_EQ(arrow->GetMaintainDuration(), 0.1f);
    EXPECT_FLOAT_EQ(arrow->m_fDuration, 1.5f);
    arrow->SetDragPower(1.0f, 0.0f);
    EXPECT_FLOAT_EQ(arrow->m_fCurMaxAngle, 30.0f);
    EXPECT_FLOAT_EQ(arrow->m_fElasedMulRatio, 3.0f);
    EXPECT_FLOAT_EQ(arrow->GetMaintainDuration(), 0.05f);
    arrow->EVENT_ON_USE_GLOVE_ITEM(true);
    arrow->SetDragPower(1.0f, 0.0f);
    EXPECT_FLOAT_EQ(arrow->m_fDuration, 3.0f);
    EXPECT_FLOAT_EQ(arrow->GetMaintainDuration(), 0.1f);
    EXPECT_FLOAT_EQ(arrow->m_fCurMaxAngle, 30.0f) << "the range stays";

    // Dividing the longest time by a shortest time of 0 has no finite result; the ratio is
    // expected to fall back to 1.
    ball->ArrowTimeMin = 0.0f; // a table row without a shortest time
    arrow->SetDragPower(0.7f, 0.0f);
    EXPECT_TRUE(std::isfinite(arrow->m_fElasedMulRatio));
    EXPECT_FLOAT_EQ(arrow->m_fElasedMulRatio, 1.0f);
}

TEST_F(ShootArrow, ExactWindowIsStrictAndDependsOnBallKindAndTutorial)
{
    struct Case
    {
        eBALL_TYPE type;
        bool tutorial;
        float offCentre;
        bool exact;
    };
    // The angles sit 0.02 degrees either side of a limit: 2 for the straight ball, 0.75 for the
    // power ball and 2.25 in the tutorial, where the power ball gets the wider window too.
    const std::vector<Case> cases = {
        {eBALL_TYPE::STRAIGHT, false, 1.98f, true}, {eBALL_TYPE::STRAIGHT, false, 2.02f, false},
        {eBALL_TYPE::POWER, false, 0.73f, true},    {eBALL_TYPE::POWER, false, 0.77f, false},
        {eBALL_TYPE::BOUNCE, false, 0.77f, false},  {eBALL_TYPE::POWER, true, 2.23f, true},
        {eBALL_TYPE::STRAIGHT, true, 2.27f, false},
    };
    for (const auto& c : cases)
    {
        ball->m_eBallType = c.type;
        tutorial = c.tutorial;
        arrow->SetActive(true);
        arrow->SetArrowDirectionRemote(Yawed(c.offCentre));
        // Checks the angle that was set first, so that a wrong verdict below is not confused with
        // a wrong aim.
        EXPECT_NEAR(arrow->AngleBetweenArrow(), c.offCentre, 1e-3f);
        EXPECT_EQ(arrow->IsExactShot(), c.exact) << static_cast<int>(c.type) << " " << c.offCentre;
    }
}

TEST_F(ShootArrow, PowerColoursTheArrowAndShakesItUpToTwoMillimetres)
{
    for (const float p : {0.0f, 0.5f, 1.0f})
    {
        // Set again before each colour, to show that SetColor takes red, green and blue from the
        // power and leaves alpha alone.
        arrow->arrowColor.a = 0.4f;
        arrow->SetColor(p);
        const glm::vec4 c = ZorvoConfig::GetColorFromDragPower(p);
        EXPECT_EQ(arrow->arrowColor, glm::vec4(c.r, c.g, c.b, 0.4f)) << "the arrow keeps its alpha";
    }
    auto* shake = arrow->transformRoot->GetComponentInChildren<WyShakeObject>(true);
    ASSERT_NE(shake, nullptr);
    arrow->UpdateShake(1.0f);
    EXPECT_FLOAT_EQ(shake->amount, 0.002f);
    EXPECT_FLOAT_EQ(shake->speed, 75.0f);
    arrow->UpdateShake(0.5f);
    EXPECT_FLOAT_EQ(shake->amount, 0.001f);
}

// The yaw is zero up to a pull of 0.1 and then grows evenly to 4 degrees at 2. For 1.05 that is
// (1.05 - 0.1) / (2 - 0.1) * 4 = 2 degrees. The sign follows the pull.
TEST_F(ShootArrow, SidePullYawsTheRootFromATenthOnToFourDegrees)
{
    struct Case
    {
        float c, yaw;
    };
    for (const Case c : std::vector<Case>{
             {0.1f, 0.0f}, {-0.1f, 0.0f}, {0.0f, 0.0f}, {2.0f, 4.0f}, {-2.0f, -4.0f}, {1.05f, 2.0f}})
    {
        arrow->SetArrowCoordDirection(c.c, 4.0f);
        const glm::vec3 f = arrow->GetArrowDirectionExactly();
        EXPECT_NEAR(std::atan2(f.x, f.z) * 180.0f / 3.14159265f, c.yaw, 1e-3f) << c.c;
    }
}

TEST_F(ShootArrow, TheSwingPassesTheCentreAndReachesBothEnds)
{
    arrow->SetActive(true);
    // Started at the far ends, so the first sample replaces both.
    float minAngle = 360.0f, maxAngle = 0.0f;
    for (int i = 0; i < 150; ++i)
    {
        arrow->SetDragPower(0.0f, 0.0f);
        Step(1);
        minAngle = std::min(minAngle, arrow->GetLocalAngle());
        maxAngle = std::max(maxAngle, arrow->GetLocalAngle());
    }
    // The centre lies at a local angle of 180, and power 0 swings 10 degrees to either side of it.
    EXPECT_NEAR(minAngle, 170.0f, 0.5f);
    EXPECT_NEAR(maxAngle, 190.0f, 0.5f);
    EXPECT_GE(ZorvoShootArrow::CountAimCenter, 2);
    arrow->EnableRotation(true);
    const float frozenAt = arrow->GetLocalAngle();
    Step(10);
    EXPECT_EQ(arrow->GetLocalAngle(), frozenAt) << "EnableRotation freezes whatever its argument";
}

// The aim is placed by hand at 1.6 and then 1.0 degrees, on either side of the limit for a flash.
// The list size shows the reuse: it stays at 1 after the first flash has ended and another has
// started.
TEST_F(ShootArrow, CentreFlashStartsOnlyNearTheCentreAndNotAgainWhileOneRuns)
{
    arrow->SetActive(true);
    arrow->SetArrowDirectionRemote(Yawed(1.6f));
    arrow->UpdateArrowBlink(0.5f);
    EXPECT_FALSE(arrow->IsBoardFlashing());
    EXPECT_TRUE(arrow->m_listTargetBoardEffect.empty());
    arrow->SetArrowDirectionRemote(Yawed(1.0f));
    arrow->UpdateArrowBlink(0.5f);
    EXPECT_TRUE(arrow->IsBoardFlashing());
    arrow->UpdateArrowBlink(0.5f);
    EXPECT_EQ(arrow->m_listTargetBoardEffect.size(), 1u) << "no second flash while one runs";
    // A step is 0.02 s, so this is 1.2 s, well past the end of the flash.
    Step(60); // 0.85 s flash, then free again
    EXPECT_FALSE(arrow->IsBoardFlashing());
    arrow->UpdateArrowBlink(0.5f);
    EXPECT_EQ(arrow->m_listTargetBoardEffect.size(), 1u) << "the freed flash is reused";
    arrow->SetActive(false);
    EXPECT_FALSE(arrow->m_listTargetBoardEffect[0]->m_bOnUse) << "hiding frees the flashes";
}

TEST_F(ShootArrow, TutorialFreezesOnTheSecondCentrePassageAndAsksForTheRelease)
{
    MyGlobals::SetGameModeTutorialQuery([] { return true; });
    ZorvoShootArrow::tutorialSequence = [] { return 11; };
    tutorial = true;
    auto* listener = SceneObject::Create("L")->AddComponent<ReleaseListener>();
    WyEventListener::AddListener(ReleaseListener::StaticClass(), listener, "EVENT_");
    arrow->SetActive(true);
    // The step limit ends the loop after 8 s if the arrow does not freeze, and the checks below
    // then fail instead of the test hanging.
    for (int i = 0; i < 400 && arrow->IsSwinging(); ++i)
    {
        arrow->SetDragPower(1.0f, 0.0f);
        Step(1);
    }
    EXPECT_FALSE(arrow->IsSwinging());
    EXPECT_EQ(ZorvoShootArrow::CountAimCenter, 2);
    EXPECT_EQ(listener->shown, 1);
    // The arrow has to stop on the centre itself, not merely at the step that passed it.
    EXPECT_NEAR(arrow->AngleBetweenArrow(), 0.0f, 1e-3f);
}

TEST_F(ShootArrow, RemoteAimSnapsOntoTheReceivedDirection)
{
    // With a range of zero the swing adds no angle of its own, so the final direction comes from
    // the remote aim.
    ball->ArrowAngleMin = ball->ArrowAngleMax = 0.0f; // never swings away from the centre
    arrow->SetActive(true);
    const glm::vec3 target = Yawed(6.0f);
    arrow->ControlRemoteArrowDirection(target);
    // 100 steps are 2.0 s, still too early; the 8 further steps reach 2.16 s.
    Step(100);
    EXPECT_FALSE(arrow->DoneControlArrowRemote());
    Step(8);
    EXPECT_TRUE(arrow->DoneControlArrowRemote()) << "after just over 2 s";
    EXPECT_NEAR(glm::dot(arrow->GetArrowDirection(), target), 1.0f, 1e-5f);
}

TEST_F(ShootArrow, GloveLeavesAfterImagesThatHidingFrees)
{
    arrow->EVENT_ON_USE_GLOVE_ITEM(true);
    arrow->SetActive(true);
    Step(10);
    // An assertion, because the loop over the images below would pass without checking anything on
    // an empty list.
    ASSERT_FALSE(arrow->m_listAfterImage.empty());
    EXPECT_TRUE(arrow->m_objParticle->ActiveSelf());
    arrow->SetActive(false);
    for (auto& a : arrow->m_listAfterImage)
        EXPECT_FALSE(a->m_bOnUse);
    EXPECT_FALSE(arrow->m_objParticle->ActiveSelf());
}
} // namespace
} // namespace zorvo
