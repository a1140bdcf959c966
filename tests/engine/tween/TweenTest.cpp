/*
 * Runs tweens on the real runtime and reads back what they did to objects, widgets and components.
 * A test starts a tween, advances the clock by a number of fixed steps, then compares the value
 * with the one worked out by hand. Linear easing is set wherever a value midway matters, so that
 * progress equals the share of time passed. Steps usually run past the end, to show that a
 * finished tween holds its value and does not call back again.
 */
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenComponent.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/RuntimeFixture.h"

#include <glm/geometric.hpp>

namespace zorvo::tween
{
namespace
{
class TweenTest : public test::RuntimeTest
{
protected:
    // Most moves here run along x, so one coordinate shows the progress.
    float X(SceneObject& o) const { return o.GetTransform().GetLocalPosition().x; }
};

TEST_F(TweenTest, MovesOverItsDurationAndCompletesOnce)
{
    SceneObject* o = SceneObject::Create("Box");
    int completions = 0;
    TweenHandle h =
        MoveLocal(*o, glm::vec3(10, 0, 0), 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    EXPECT_TRUE(h.IsActive());
    Step(1, 0.25);
    EXPECT_NEAR(X(*o), 2.5f, 1e-4f);
    Step(1, 0.25);
    EXPECT_NEAR(X(*o), 5.0f, 1e-4f);
    // This brings the time to 1.25 s for a 1 s tween, so an overshoot or a second completion would
    // show.
    Step(3, 0.25);
    EXPECT_FLOAT_EQ(X(*o), 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(CountTweens(*o), 0);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheRestOfTheStepPlays)
{
    SceneObject* o = SceneObject::Create("Box");
    o->GetTransform().SetLocalPosition(glm::vec3(1, 0, 0));
    MoveLocal(*o, glm::vec3(3, 0, 0), 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(1, 0.25);
    EXPECT_FLOAT_EQ(X(*o), 1.0f);
    o->GetTransform().SetLocalPosition(glm::vec3(2, 0, 0)); // the start is read when the delay ends
    Step(1, 0.3);                                           // 0.25 s of delay left, 0.05 s played
    // 0.05 s of the way from 2 to 3 gives 2.05. A start read when the tween was created would give
    // 1 + 2 * 0.05 = 1.1.
    EXPECT_NEAR(X(*o), 2.05f, 1e-4f);
}

TEST_F(TweenTest, LoopsRestartPingPongAndForever)
{
    struct Case
    {
        LoopType type;
        int loops;
        float afterOneAndAHalf;
        float atEnd;
    };
    // An even number of ping-pong loops ends back at the start, an odd number at the target. At
    // 1.5 s all three are halfway through their second loop, so each reads 5 in either direction.
    const Case cases[] = {{LoopType::Restart, 2, 5.0f, 10.0f},
                          {LoopType::PingPong, 2, 5.0f, 0.0f},
                          {LoopType::PingPong, 3, 5.0f, 10.0f}};
    for (const Case& c : cases)
    {
        SceneObject* o = SceneObject::Create("Box");
        MoveLocal(*o, glm::vec3(10, 0, 0), 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        Step(6, 0.25);
        EXPECT_NEAR(X(*o), c.afterOneAndAHalf, 1e-4f);
        // Another 5 s is more than the longest case needs, so what is read next is the resting
        // value.
        Step(20, 0.25);
        EXPECT_NEAR(X(*o), c.atEnd, 1e-4f) << c.loops;
        EXPECT_EQ(CountTweens(*o), 0);
    }
    SceneObject* forever = SceneObject::Create("Forever");
    TweenHandle h =
        MoveLocal(*forever, glm::vec3(10, 0, 0), 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::PingPong);
    // Five full loops take 5 s. The sixth runs backward from 10, and after 0.1 s of it x is 9.
    Step(51, 0.1);
    EXPECT_TRUE(h.IsActive());
    EXPECT_NEAR(X(*forever), 9.0f, 1e-3f); // 5.1 s: 0.9 s into an odd (backward) loop
    h.Kill();
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused)
{
    SceneObject* scaled = SceneObject::Create("Scaled");
    SceneObject* unscaled = SceneObject::Create("Unscaled");
    MoveLocal(*scaled, glm::vec3(1, 0, 0), 1.0f).SetEase(Ease::Linear);
    MoveLocal(*unscaled, glm::vec3(1, 0, 0), 1.0f).SetEase(Ease::Linear).SetUnscaled();
    // The scale is changed after both tweens have started, so it must act on running ones too.
    runtime->GetClock().SetTimeScale(0.0f);
    Step(5, 0.1);
    EXPECT_FLOAT_EQ(X(*scaled), 0.0f);
    EXPECT_NEAR(X(*unscaled), 0.5f, 1e-4f);
}

TEST_F(TweenTest, StopsPerTargetRecursivelyAndWithItsObject)
{
    SceneObject* parent = SceneObject::Create("Parent");
    SceneObject* child = SceneObject::Create("Child", parent);
    SceneObject* other = SceneObject::Create("Other");
    int completions = 0;
    for (SceneObject* o : {parent, child, other})
        MoveLocal(*o, glm::vec3(1, 0, 0), 1.0f).OnComplete([&] { ++completions; });
    // Without recursion the child keeps its tween, although its parent's is gone.
    EXPECT_EQ(KillTweens(*parent), 1);
    EXPECT_EQ(CountTweens(*child), 1);
    // The parent needs a tween again, so that the recursive count of 2 covers both parent and
    // child.
    MoveLocal(*parent, glm::vec3(1, 0, 0), 1.0f);
    EXPECT_EQ(KillTweensRecursive(*parent), 2);
    EXPECT_EQ(CountTweens(*child), 0);
    EXPECT_EQ(CountTweens(*other), 1);
    // A destroyed target ends its tween without its callback.
    SceneObject::Destroy(other);
    // 3 s is three times the duration, so a tween that had survived would have called back by now.
    Step(60, 0.05);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(TweenManager::Get().Count(), 0);
    // Killing with complete jumps to the end and calls back.
    SceneObject* last = SceneObject::Create("Last");
    MoveLocal(*last, glm::vec3(4, 0, 0), 1.0f).OnComplete([&] { ++completions; });
    EXPECT_EQ(KillTweens(*last, true), 1);
    EXPECT_FLOAT_EQ(X(*last), 4.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CallbacksMayChainAndKillTweens)
{
    SceneObject* o = SceneObject::Create("Box");
    MoveLocal(*o, glm::vec3(1, 0, 0), 0.1f)
        .SetEase(Ease::Linear)
        .OnComplete(
            [o]
            {
                // Runs from inside the completion of a tween on the same object. The manager must
                // stand having its tweens killed and added at this point, and the new one must
                // outlive the kill before it.
                KillTweens(*o);
                MoveLocal(*o, glm::vec3(2, 0, 0), 0.1f).SetEase(Ease::Linear);
            });
    Step(1, 0.1);
    EXPECT_FLOAT_EQ(X(*o), 1.0f);
    // One step would cover the duration; the extra ones leave room for a chained tween that starts
    // only on the next frame.
    Step(3, 0.1);
    EXPECT_FLOAT_EQ(X(*o), 2.0f);
}

TEST_F(TweenTest, FromStartsAtTheGivenValueAndReturns)
{
    SceneObject* o = ui::CreateWidget("Icon", nullptr);
    auto* image = o->AddComponent<ui::Image>();
    image->SetColor(render::Color(1, 0, 0, 0.8f));
    // From swaps the ends: alpha starts at the given 0 and returns to the 0.8 it had. After half
    // of the 1 s it is 0.4.
    FadeTree(*o, 0.0f, 1.0f).SetEase(Ease::Linear).From();
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.0f); // applied at once
    Step(2, 0.25);
    EXPECT_NEAR(image->GetColor().a, 0.4f, 1e-4f);
    Step(3, 0.25);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.8f);
    EXPECT_EQ(image->GetColor().r, 1.0f); // colour kept
}

TEST_F(TweenTest, TypedPropertiesReachTheirEnds)
{
    SceneObject* o = ui::CreateWidget("W", nullptr);
    auto* image = o->AddComponent<ui::Image>();
    auto* group = o->AddComponent<ui::CanvasGroup>();
    SceneObject* mover = SceneObject::Create("Mover");
    mover->GetTransform().SetPosition(glm::vec3(1, 2, 3));
    float value = 0.0f;
    Scale(*o, glm::vec3(2.0f), 0.5f);
    RotateLocalEuler(*o, glm::vec3(0, 0, 270), 0.5f);
    Color(*image, render::Color(0, 1, 0, 1), 0.5f);
    Alpha(*group, 0.25f, 0.5f);
    // The setter writes to a local by reference, so that local must live as long as the tween
    // runs.
    Float(3.0f, 7.0f, 0.5f, [&](float v) { value = v; });
    MovePath(*mover, {glm::vec3(5, 2, 3), glm::vec3(5, 6, 3)}, PathType::CatmullRom, 0.5f)
        .SetEase(Ease::InQuad);
    // 1.5 s against durations of 0.5 s, so every tween has ended and the easing no longer affects
    // the values.
    Step(30, 0.05);
    EXPECT_EQ(o->GetTransform().GetLocalScale(), glm::vec3(2.0f));
    // Read back as 270, not as the equal turn of -90.
    EXPECT_NEAR(o->GetTransform().GetLocalEulerAngles().z, 270.0f, 1e-2f);
    EXPECT_EQ(image->GetColor(), render::Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(value, 7.0f);
    EXPECT_LT(glm::distance(mover->GetTransform().GetPosition(), glm::vec3(5, 6, 3)), 1e-4f);
}

TEST_F(TweenTest, ShakesReturnToWhereTheyStarted)
{
    SceneObject* o = SceneObject::Create("Shaken");
    o->GetTransform().SetLocalPosition(glm::vec3(1, 2, 3));
    ShakePosition(*o, glm::vec3(0.5f), 0.5f);
    Step(3, 0.05);
    const glm::vec3 mid = o->GetTransform().GetLocalPosition();
    EXPECT_NE(mid, glm::vec3(1, 2, 3));
    // The offset may be no longer than the strength vector, here about 0.87.
    EXPECT_LE(glm::length(mid - glm::vec3(1, 2, 3)), glm::length(glm::vec3(0.5f)));
    Step(20, 0.05);
    // Compared exactly: the shake must put back the start itself, as adding and removing offsets
    // would leave rounding errors.
    EXPECT_EQ(o->GetTransform().GetLocalPosition(), glm::vec3(1, 2, 3));
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsDelay)
{
    int calls = 0;
    DelayedCall(0.3f, [&] { ++calls; });
    // The checks fall at 0.2 s and 0.4 s, either side of the 0.3 s delay, so rounding at the exact
    // moment cannot decide the result.
    Step(2, 0.1);
    EXPECT_EQ(calls, 0);
    Step(2, 0.1);
    EXPECT_EQ(calls, 1);
    Step(5, 0.1);
    EXPECT_EQ(calls, 1);
}
TEST_F(TweenTest, ATweenComponentDoesNotEndAtItsStartOnAStepOfNoTime)
{
    // Paused when it starts, or a start delay that runs out exactly on a frame: both give a 0 s step.
    struct Case
    {
        const char* what;
        float timeScale; // for the first frames
        float startDelay;
    };
    // Both cases spend the first 0.1 s without moving: one because scaled time stands still, the
    // other because five steps of 0.02 s use up the delay exactly.
    for (const Case c : {Case{"paused", 0.0f, 0.0f}, Case{"delay ends on a frame", 1.0f, 0.1f}})
    {
        SCOPED_TRACE(c.what);
        SceneObject* o = SceneObject::Create("Moved");
        auto* t = o->AddComponent<TweenPosition>();
        t->from = glm::vec3(0.0f);
        t->to = glm::vec3(2.0f, 0.0f, 0.0f);
        t->duration = 0.5f;
        t->startDelay = c.startDelay;
        t->PlayForward();
        t->ResetToBeginning();
        runtime->GetClock().SetTimeScale(c.timeScale);
        Step(5, 0.02); // 0.1 s of real time
        // A step of no time leaves the position at its start, and that must not count as having
        // finished. The component stays enabled until the end is reached.
        EXPECT_TRUE(t->IsEnabled());
        EXPECT_LT(X(*o), 0.1f);
        runtime->GetClock().SetTimeScale(1.0f);
        // 0.6 s covers the full 0.5 s duration, with some frames to spare.
        Step(30, 0.02);
        EXPECT_FLOAT_EQ(X(*o), 2.0f) << "it plays to its end once time runs";
        EXPECT_FALSE(t->IsEnabled());
        SceneObject::Destroy(o);
    }
}
} // namespace
} // namespace zorvo::tween
