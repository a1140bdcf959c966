// Animation clips as popups and panels use them: no restart of the current state, lengths right
// after the play call, cross-fades, child tracks, colour, activation, events, switching off, and
// playback that survives game code clearing an object's tweens.

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIAnimation.h"
#include "tests/engine/ui/UiFixture.h"

#include <string>
#include <vector>

namespace zorvo::ui::test
{
namespace
{
// A popup tree Popup/Body/Title for the clip tests, with an Image on Title and the animation on
// Popup. When a test body starts, the appear clip is already running, since SetUp ends by
// switching the popup on.
class ClipTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        popup = CreateWidget("Popup", canvas, {600, 400});
        child = CreateWidget("Title", CreateWidget("Body", popup));
        child->AddComponent<Image>();
        // The popup is off while the component and its clips are added, so that enabling happens
        // once, at the last line, when the default clip is there to be played.
        popup->SetActive(false);
        anim = popup->AddComponent<UIAnimation>();
        AddAppearClips(*anim, 0.3f);
        popup->SetActive(true);
    }
    // Makes a linear clip that moves local x from 0 to 100, so x at time t is 100 * t / length.
    // The empty path at the end of the track means the animated object itself.
    AnimationClip Slide(std::string name, float length)
    {
        AnimationClip clip{std::move(name), length, {}, {}};
        clip.tracks.push_back({AnimatedProperty::LocalPosition,
                               glm::vec4(0.0f),
                               glm::vec4(100.0f, 0, 0, 0),
                               0.0f,
                               length,
                               tween::Ease::Linear,
                               {}});
        return clip;
    }
    SceneObject* popup = nullptr;
    SceneObject* child = nullptr;
    UIAnimation* anim = nullptr;
};

TEST_F(ClipTest, PlayingTheCurrentStateAgainDoesNotRestartItUnlessForced)
{
    ASSERT_TRUE(anim->IsInState("Appear")); // the default clip played on enable
    Step(5);                                // 0.1 s
    const float t = anim->GetTime();
    EXPECT_GT(t, 0.05f);
    EXPECT_TRUE(anim->Play("Appear"));
    EXPECT_FLOAT_EQ(anim->GetTime(), t);
    // With the 5 steps before, this makes 25 steps of 0.02 s, 0.5 s in all, past the 0.3 s clip.
    Step(20); // ended: the state rests at its end, and a plain play still leaves it there
    EXPECT_TRUE(anim->Play("Appear"));
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(popup->GetComponent<CanvasGroup>()->GetAlpha(), 1.0f);
    // The forced play applies the first pose within the call: the alpha is 0 again below without a
    // step between.
    EXPECT_TRUE(anim->Play("Appear", true));
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(anim->GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(popup->GetComponent<CanvasGroup>()->GetAlpha(), 0.0f);
}

TEST_F(ClipTest, StateAndLengthAreReadableRightAfterPlay)
{
    anim->AddClip(Slide("Long", 1.5f));
    EXPECT_TRUE(anim->Play("Long"));
    EXPECT_EQ(anim->GetCurrentStateName(), "Long");
    EXPECT_FLOAT_EQ(anim->GetCurrentStateLength(), 1.5f);
    // An unknown name is refused and must not disturb the state that is playing.
    EXPECT_FALSE(anim->Play("Missing"));
    EXPECT_EQ(anim->GetCurrentStateName(), "Long");
}

TEST_F(ClipTest, CrossFadeBlendsFromThePresentPose)
{
    anim->AddClip(Slide("Slide", 1.0f));
    // A start pose away from the clip's own first value of 0, so that a jump or a wrong blend
    // shows in x.
    popup->GetTransform().SetLocalPosition(glm::vec3(-100.0f, 0.0f, 0.0f));
    ASSERT_TRUE(anim->CrossFade("Slide", 0.5f));
    EXPECT_FLOAT_EQ(popup->GetTransform().GetLocalPosition().x, -100.0f); // no jump at the start
    Step(10);                                                             // 0.2 s: 40 % blended
    const float x = popup->GetTransform().GetLocalPosition().x;
    // The clip alone would be at 20 and the weight is 0.2 / 0.5 = 0.4, so x goes from -100 towards
    // 20 by 0.4 of 120, which is -52.
    EXPECT_NEAR(x, -100.0f + (20.0f + 100.0f) * 0.4f, 0.5f);
    // 35 steps are 0.7 s, where the clip alone gives 100 * 0.7 = 70.
    Step(25); // past the fade: the clip's own values
    EXPECT_NEAR(popup->GetTransform().GetLocalPosition().x, 70.0f, 1.0f);
}

TEST_F(ClipTest, TracksAnimateChildrenColourAndActivation)
{
    AnimationClip clip{"Show", 1.0f, {}, {}};
    clip.tracks.push_back({AnimatedProperty::GraphicColor, glm::vec4(1, 0, 0, 0), glm::vec4(1, 0, 0, 1), 0.0f,
                           1.0f, tween::Ease::Linear, "Body/Title"});
    // A track of zero length sets its value at its start time and has nothing to blend.
    clip.tracks.push_back({AnimatedProperty::LocalScale, glm::vec4(2.0f), glm::vec4(2.0f), 0.0f, 0.0f,
                           tween::Ease::Linear, "Body"});
    // Two switches on one object, off at 0 and on at 0.5. The second must wait for its time, or
    // Body would be active from the start.
    clip.tracks.push_back({AnimatedProperty::Active, glm::vec4(0.0f), glm::vec4(0.0f), 0.0f, 0.0f,
                           tween::Ease::Linear, "Body"});
    clip.tracks.push_back({AnimatedProperty::Active, glm::vec4(1.0f), glm::vec4(1.0f), 0.5f, 0.0f,
                           tween::Ease::Linear, "Body"});
    clip.tracks.push_back({AnimatedProperty::GroupAlpha, glm::vec4(0.5f), glm::vec4(0.5f), 0.0f, 0.0f,
                           tween::Ease::Linear, "No/Such/Child"}); // names nothing: ignored
    anim->AddClip(std::move(clip));
    SceneObject* body = popup->Find("Body");
    anim->Play("Show");
    EXPECT_FALSE(body->ActiveSelf());
    EXPECT_EQ(body->GetTransform().GetLocalScale(), glm::vec3(2.0f));
    Step(15); // 0.3 s
    EXPECT_FALSE(body->ActiveSelf());
    // The colour runs from alpha 0 to 1 in one second, and it keeps advancing on Title although
    // its parent Body is switched off.
    EXPECT_NEAR(child->GetComponent<Image>()->GetColor().a, 0.3f, 0.03f);
    Step(15); // 0.6 s
    EXPECT_TRUE(body->ActiveSelf());
    EXPECT_EQ(child->GetComponent<Image>()->GetColor().r, 1.0f);
}

TEST_F(ClipTest, EventsRunOnceWhenPlaybackReachesThem)
{
    std::vector<std::string> calls;
    AnimationClip clip = Slide("Timed", 1.0f);
    clip.events.push_back({0.0f, [&] { calls.push_back("start"); }});
    clip.events.push_back({0.5f, [&] { calls.push_back("half"); }});
    clip.events.push_back({1.0f, [&] { calls.push_back("end"); }});
    anim->AddClip(std::move(clip));
    anim->Play("Timed");
    // The event at time 0 runs inside the play call, before the first step.
    EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
    Step(20); // 0.4 s
    EXPECT_EQ(calls.size(), 1u);
    Step(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "half"}));
    // Finishing early still runs the events not yet reached, here the one at 1.0, and the steps
    // after it must not run that one again.
    anim->Finish();
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "half", "end"}));
    Step(10);
    EXPECT_EQ(calls.size(), 3u);

    // An event that plays another clip ends the first one's events.
    calls.clear();
    AnimationClip chain = Slide("Chain", 1.0f);
    // Both events are due at the same time, so one step reaches both. The first changes the clip,
    // and the second must then be dropped.
    chain.events.push_back({0.1f, [&] { anim->Play("DisAppear"); }});
    chain.events.push_back({0.1f, [&] { calls.push_back("late"); }});
    anim->AddClip(std::move(chain));
    anim->Play("Chain");
    Step(10);
    EXPECT_TRUE(anim->IsInState("DisAppear"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(ClipTest, SwitchesItselfOffAfterTheClipKeepingThePose)
{
    anim->switchOffWhenDone = true;
    anim->Play("DisAppear");
    // 0.2 s is still inside the clip; the next ten steps, to 0.4 s, go past its end.
    Step(10);
    EXPECT_TRUE(anim->IsEnabled());
    Step(10);
    EXPECT_FALSE(anim->IsEnabled());
    EXPECT_TRUE(anim->IsInState("DisAppear"));
    EXPECT_FLOAT_EQ(popup->GetComponent<CanvasGroup>()->GetAlpha(), 0.0f);
}

TEST_F(ClipTest, ClearingAnObjectsTweensLeavesTheEnginesOwnRunning)
{
    auto* image = popup->AddComponent<Image>();
    // This fade and the popup's running clip are the engine's own tweens, which the kill calls
    // below neither count nor stop.
    image->CrossFadeAlpha(0.0f, 1.0f, false);
    int own = 0;
    tween::Float(
        0.0f, 1.0f, 1.0f, [&](float) { ++own; }, popup);
    EXPECT_EQ(tween::KillTweensRecursive(*canvas), 1); // only the game's own tween
    // The recursive call from the canvas has already reached the popup, so nothing of the game's
    // is left here.
    EXPECT_EQ(tween::KillTweens(*popup), 0);
    Step(5);
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_LT(image->GetRenderAlpha(), 1.0f);
    // The setter was not called at all: neither creating the tween nor the steps after the kill
    // ran it.
    EXPECT_EQ(own, 0);
    popup->SetActive(false);
    SceneObject::Destroy(popup); // internal tweens still end with their object
    Step(2);
}
} // namespace
} // namespace zorvo::ui::test
