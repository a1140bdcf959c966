/*
 * Checks the components that hide, fade or destroy an object after a time: what is visible midway,
 * and whether the object ends up inactive or gone. Time advances in 0.05 s frames through Seconds,
 * or in single frames where the curve itself is checked. Objects expected to be destroyed are
 * watched through a Handle, because a plain pointer must not be used after that.
 */
#include "engine/tween/TweenComponent.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/WyActiveWithFadein.h"
#include "game/core/WyDeactivateObject.h"
#include "game/core/WyUICanvasFadein.h"
#include "game/core/WyUIFadein.h"
#include "game/core/WyUIWithFadeout.h"
#include "tests/support/RuntimeFixture.h"

namespace zorvo
{
namespace
{
// Seconds rounds to the nearest whole frame: adding 0.5 before the cast keeps 0.3 s at 6 frames
// even when the division comes out just under 6.
class FadeTest : public test::RuntimeTest
{
protected:
    // Steps in 0.05 s frames until `seconds` of game time have passed.
    void Seconds(double seconds) { Step(static_cast<int>(seconds / 0.05 + 0.5), 0.05); }
};

TEST_F(FadeTest, DeactivationUsesTheDelayGivenToBegin)
{
    struct Case
    {
        bool activeAtBegin;
        float delay;
    };
    // Both ways the countdown is the one asked for (an active target used to get the default 1 s).
    for (const Case c : {Case{false, 2.0f}, Case{true, 2.0f}, Case{true, 0.5f}})
    {
        SceneObject* bubble = SceneObject::Create("Bubble");
        bubble->SetActive(c.activeAtBegin);
        WyDeactivateObject::Begin(bubble, c.delay, false);
        // For the target that was inactive this is the moment it first appears; for the active
        // ones it changes nothing.
        bubble->SetActive(true);
        // With a 2 s delay this checks at 1.9 s and then at 2.05 s, so the countdown has to end
        // within three frames.
        Seconds(c.delay - 0.1);
        EXPECT_TRUE(bubble->ActiveSelf()) << c.activeAtBegin << " " << c.delay;
        Seconds(0.15);
        EXPECT_FALSE(bubble->ActiveSelf()) << c.activeAtBegin << " " << c.delay;
        // The last argument of Begin was false, so the object is hidden but kept.
        EXPECT_FALSE(bubble->IsDestroyed());
    }
}

TEST_F(FadeTest, BeginReplacesTheCountdownAndCancelStopsIt)
{
    SceneObject* bubble = SceneObject::Create("Bubble");
    WyDeactivateObject::Begin(bubble, 1.0f, false);
    Seconds(0.8);
    // A second message restarts the countdown: the first one must not hide the new bubble.
    WyDeactivateObject* second = WyDeactivateObject::Begin(bubble, 1.0f, true);
    // Now 1.3 s have passed since the first Begin, beyond its 1 s, but only 0.5 s since the
    // second.
    Seconds(0.5);
    EXPECT_TRUE(bubble->ActiveSelf());
    // The second Begin must not leave two countdowns side by side on the object.
    EXPECT_EQ(bubble->GetComponents<WyDeactivateObject>().size(), 1u);
    Handle<SceneObject> h(bubble);
    Seconds(0.6);
    EXPECT_FALSE(h.IsAlive()); // autoDestroy
    (void)second;

    SceneObject* notice = SceneObject::Create("Notice");
    // Cancelled before any frame has run; the wait is twice the delay.
    WyDeactivateObject::Begin(notice, 0.5f, false)->CancelDeactivate();
    Seconds(1.0);
    EXPECT_TRUE(notice->ActiveSelf());
}

TEST_F(FadeTest, CanvasFadeSpeedsUpInRealTime)
{
    SceneObject* panel = ui::CreateWidget("Panel", nullptr);
    panel->SetActive(false);
    auto* fade = panel->AddComponent<WyUICanvasFadein>();
    fade->fadeSpeed = 0.5f;
    runtime->GetClock().SetTimeScale(0.0f); // real time drives it
    panel->SetActive(true);
    const ui::CanvasGroup* group = panel->GetComponent<ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetAlpha(), 0.0f);
    // Frame k adds k/30, so the sum after k frames is k(k+1)/60: 2/60, 6/60, 12/60 and so on. The
    // seventh gives 56/60; the eighth would give 72/60 and is capped at 1.
    for (int k = 1; k <= 7; ++k)
    {
        Step(1, 1.0 / 60.0);
        EXPECT_NEAR(group->GetAlpha(), static_cast<float>(k * (k + 1)) / 60.0f, 1e-4f) << k;
    }
    Step(1, 1.0 / 60.0);
    EXPECT_EQ(group->GetAlpha(), 1.0f); // the eighth frame
}

TEST_F(FadeTest, UIFadeinFadesInAndOutThenHides)
{
    SceneObject* panel = ui::CreateWidget("Panel", nullptr);
    panel->SetActive(false);
    auto* image = panel->AddComponent<ui::Image>();
    // The starting alpha of 0.3 is neither end of the fade: it must drop to 0 on activation and
    // then rise to 1, not back to 0.3.
    image->SetColor(render::Color(0.2f, 0.4f, 0.6f, 0.3f));
    SceneObject* child = ui::CreateWidget("Child", panel);
    auto* childImage = child->AddComponent<ui::Image>();
    auto* fade = panel->AddComponent<WyUIFadein>();
    panel->SetActive(true);
    EXPECT_EQ(image->GetColor().a, 0.0f);
    Seconds(0.3);
    EXPECT_EQ(image->GetColor(), render::Color(0.2f, 0.4f, 0.6f, 1.0f)); // fully in, colour kept
    EXPECT_EQ(childImage->GetColor().a, 1.0f);
    fade->FadeoutDeactive();
    Seconds(0.1);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_LT(image->GetColor().a, 1.0f);
    Seconds(0.2);
    EXPECT_FALSE(panel->ActiveSelf()); // OnComplete, called by name
}

TEST_F(FadeTest, FadeOutComponentsFadeTheTreeThenHideOrDestroy)
{
    SceneObject* root = ui::CreateWidget("Root", nullptr);
    auto* rootImage = root->AddComponent<ui::Image>();
    SceneObject* leaf = ui::CreateWidget("Leaf", root);
    auto* leafImage = leaf->AddComponent<ui::Image>();
    WyUIWithFadeout::DeactiveWithFadeout(root, 0.5f, 0.0f);
    Handle<SceneObject> h(root);
    // Halfway through 0.5 s the alpha should be 0.5. One frame is worth 0.05 / 0.5 = 0.1, which is
    // the tolerance.
    Seconds(0.25);
    EXPECT_NEAR(leafImage->GetColor().a, 0.5f, 0.1f);
    EXPECT_NEAR(rootImage->GetColor().a, 0.5f, 0.1f);
    Seconds(0.35);
    EXPECT_FALSE(h.IsAlive());

    SceneObject* panel = ui::CreateWidget("Panel", nullptr);
    auto* image = panel->AddComponent<ui::Image>();
    image->SetAlpha(0.0f);
    auto* fadeIn = panel->AddComponent<WyActiveWithFadein>();
    // Both fields are set after the component was added to an active object, so the fade has to
    // read them later than that.
    fadeIn->duration = 0.5f;
    fadeIn->targetAlpha = 0.8f;
    Seconds(0.6);
    EXPECT_NEAR(image->GetColor().a, 0.8f, 1e-4f);
    // Once the target alpha is reached the object is switched off and its tween component removed,
    // but the object itself stays.
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(panel->GetComponents<tween::TweenAlpha>().empty());
    EXPECT_FALSE(panel->IsDestroyed());
}
// Notes the alpha its object shows when it is switched off.
float g_alphaAtDisable = -1.0f;
class AlphaAtDisable : public Component
{
protected:
    // The value goes into a global because both this component and its object are gone when the
    // test reads it.
    void OnDisable() override { g_alphaAtDisable = tween::TweenAlpha::CurrentAlpha(GetSceneObject()); }
};

TEST_F(FadeTest, AFadeOutStartedWhilePausedFadesBeforeItDestroys)
{
    SceneObject* root = ui::CreateWidget("Root", nullptr);
    root->AddComponent<ui::Image>();
    root->AddComponent<AlphaAtDisable>();
    runtime->GetClock().SetTimeScale(0.0f);
    WyUIWithFadeout::DeactiveWithFadeout(root, 0.5f, 0.0f);
    Seconds(0.3);
    EXPECT_TRUE(root->ActiveSelf()) << "nothing happens while the game is paused";
    runtime->GetClock().SetTimeScale(1.0f);
    Handle<SceneObject> h(root);
    Seconds(0.7);
    EXPECT_FALSE(h.IsAlive());
    // The global starts at -1, so this also fails if OnDisable never ran.
    EXPECT_NEAR(g_alphaAtDisable, 0.0f, 1e-4f) << "switched off at the target alpha, never at full";
}
} // namespace
} // namespace zorvo
