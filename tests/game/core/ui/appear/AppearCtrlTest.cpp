// The appear controls: when blocks are switched on, off or destroyed around their clips, and what
// the lobby's and the clip player's variants add.

#include "engine/core/SceneObject.h"
#include "engine/ui/UIAnimation.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/core/ui/appear/UIAppearCtrl_Animation.h"
#include "game/core/ui/appear/UIAppearCtrl_Lobby.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvo
{
namespace
{
// Records the lobby's announcements.
class AppearEvents : public Component
{
    ZORVO_CLASS(AppearEvents, Component)
public:
    // Kept in order of arrival and never cleared, so the tests compare the whole sequence, repeats
    // included.
    std::vector<std::string> seen;
    void EVENT_LOBBY_APPEAR_START() { seen.push_back("start"); }
    void EVENT_LOBBY_APPEAR_DONE() { seen.push_back("done"); }
    void EVENT_LOBBY_DISAPPEAR_START() { seen.push_back("leave"); }

protected:
    // Subscribes as the object comes up, so the listener has to be created before the control it
    // watches starts to act.
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
};
} // namespace
// clang-format off
ZORVO_CLASS_INFO(AppearEvents,
    ZORVO_HANDLER(EVENT_LOBBY_APPEAR_START)
    ZORVO_HANDLER(EVENT_LOBBY_APPEAR_DONE)
    ZORVO_HANDLER(EVENT_LOBBY_DISAPPEAR_START)
)
// clang-format on

namespace
{
// Both clips share one length, so a delay measured from the disappear clip can be compared with
// this value directly.
constexpr float kClip = 0.4f; // s, both clips

// The clip moves nothing: the tests depend on its name, which selects the state, and on its
// length, which sets the timing.
ui::AnimationClip Clip(const char* name, float length)
{
    return ui::AnimationClip{name, length, {}, {}};
}

class AppearCtrl : public test::RuntimeTest
{
protected:
    // Creates an active block with both clips already present when the control is added. Each call
    // overwrites block and anim, so a test that makes several blocks sees the latest one through
    // them.
    template <class Ctrl = UIAppearCtrl> Ctrl* MakeBlock(const char* name = "Block")
    {
        block = SceneObject::Create(name);
        anim = block->AddComponent<ui::UIAnimation>();
        anim->AddClip(Clip(UIAppearCtrl::kAppear, kClip));
        anim->AddClip(Clip(UIAppearCtrl::kDisAppear, kClip));
        return block->AddComponent<Ctrl>();
    }
    // Seconds of 0.02 s frames.
    void Run(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }

    SceneObject* block = nullptr;
    ui::UIAnimation* anim = nullptr;
};

TEST_F(AppearCtrl, DisappearOnABlockThatIsAlreadyOutDoesNothingAtAll)
{
    SceneObject* parent = SceneObject::Create("Parent");
    UIAppearCtrl* ctrl = MakeBlock();
    block->SetParent(parent);
    ctrl->m_bDestroyAfterDisappear = true;
    Step();
    parent->SetActive(false);
    // Both arguments and the destroy flag ask for removal, yet nothing may be scheduled while the
    // parent is off. The 2 s wait exceeds the 1 s delay, so a scheduled removal would have shown
    // once the parent returned.
    ctrl->Disappear(true, true);
    Run(2.0f);
    parent->SetActive(true);
    EXPECT_FALSE(block->IsDestroyed()) << "a block switched off by its parent stays as it was";
    // The block's own switch was never touched; only its parent was off.
    EXPECT_TRUE(block->ActiveSelf());
}

TEST_F(AppearCtrl, ALaterAppearCancelsThePendingSwitchOff)
{
    UIAppearCtrl* ctrl = MakeBlock();
    Step();
    ctrl->Disappear(true, false);
    EXPECT_EQ(anim->GetCurrentStateName(), "DisAppear");
    Run(0.5f);
    // Comes at 0.5 s, before the switch-off due at 1.0 s. The next wait ends at 1.5 s, when an
    // uncancelled switch-off would already have struck.
    ctrl->Appear();
    Run(1.0f);
    EXPECT_TRUE(block->ActiveSelf());
    EXPECT_EQ(anim->GetCurrentStateName(), "Appear");
}

TEST_F(AppearCtrl, DisappearSwitchesOffOrDestroysAfterTheDelay)
{
    // The first two fields are the arguments of Disappear and the next two the control's own
    // flags. Either source is enough for its effect.
    struct Case
    {
        bool disable, destroy, flagDisable, flagDestroy;
        bool activeAfter, destroyedAfter;
    };
    // In the last row the argument asks for a switch-off and the flag for destruction: the block
    // is destroyed. Its activeAfter is not checked, as no block is left to ask.
    const Case cases[] = {
        {true, false, false, false, false, false}, {false, false, false, false, true, false},
        {false, false, true, false, false, false}, {false, true, false, false, true, true},
        {true, false, false, true, true, true},
    };
    for (const Case& c : cases)
    {
        UIAppearCtrl* ctrl = MakeBlock();
        const Handle<SceneObject> alive(block); // a destroyed block is freed: ask the handle
        ctrl->m_bDeactivateAfterDisappear = c.flagDisable;
        ctrl->m_bDestroyAfterDisappear = c.flagDestroy;
        Step();
        ctrl->Disappear(c.disable, c.destroy);
        Run(0.9f);
        EXPECT_TRUE(block->ActiveSelf()) << "still on before m_fDelayDeactive";
        Run(0.2f);
        // The handle must be tested first: if the block has been freed, the || stops there and the
        // stale pointer is not touched.
        EXPECT_EQ(alive.Get() == nullptr || block->IsDestroyed(), c.destroyedAfter);
        if (!c.destroyedAfter)
        {
            EXPECT_EQ(block->ActiveSelf(), c.activeAfter);
        }
    }
}

TEST_F(AppearCtrl, DelayedAppearSwitchesOffNowAndAppearsLater)
{
    SceneObject* ctrlObject = SceneObject::Create("Ctrl");
    UIAppearCtrl* ctrl = MakeBlock();
    block->SetParent(ctrlObject);
    // No target is assigned to this control, yet the checks below see block, its child, switched:
    // that child serves as the appear target.
    UIAppearCtrl* outer = ctrlObject->AddComponent<UIAppearCtrl>();
    // Keeps the block's own control out of the way, so that only the outer one switches it.
    ctrl->SetEnabled(false);
    Step();
    outer->Disappear(true, false); // switch-off due at 1.0 s
    outer->DelayedAppear(0.5f);
    EXPECT_FALSE(block->ActiveSelf()) << "the appear target goes off at once";
    Run(0.6f);
    EXPECT_TRUE(block->ActiveSelf()) << "and comes in after the delay";
    Run(0.6f);
    EXPECT_TRUE(block->ActiveSelf()) << "the appearance came before the pending switch-off and called it off";

    // The order is now reversed: the switch-off falls due at 1.0 s and the appearance at 1.5 s.
    // The checks at 1.2 s and 1.6 s find the block off and then on, so the earlier switch-off does
    // not cancel the later appearance.
    outer->Disappear(true, false); // due at 1.0 s, before the appearance this time
    outer->DelayedAppear(1.5f);
    Run(1.2f);
    EXPECT_FALSE(block->ActiveSelf());
    Run(0.4f);
    EXPECT_TRUE(block->ActiveSelf());
}

TEST_F(AppearCtrl, AZeroDelayIsMeasuredOnceFromTheClip)
{
    UIAppearCtrl* ctrl = MakeBlock();
    ctrl->m_fDelayDeactive = 0.0f;
    Step();
    ctrl->Disappear(true, false);
    // Disappear writes the measured length into the field itself. From then on it is no longer
    // zero, so the 2 s clip added below is not measured and the block is off after 0.45 s.
    EXPECT_FLOAT_EQ(ctrl->m_fDelayDeactive, kClip);
    anim->AddClip(Clip(UIAppearCtrl::kDisAppear, 2.0f)); // a later, longer clip does not change it
    Run(kClip + 0.05f);
    EXPECT_FALSE(block->ActiveSelf());
    EXPECT_FLOAT_EQ(ctrl->m_fDelayDeactive, kClip);
}

TEST_F(AppearCtrl, TheAnimatorIsSwitchedOffAfterTheEntrance)
{
    UIAppearCtrl* ctrl = MakeBlock();
    Step();
    ctrl->Appear();
    // The animator goes off at 0.4 + 0.1 = 0.5 s: it is still on at 0.45 s and off at 0.55 s.
    Run(kClip + 0.05f);
    EXPECT_TRUE(anim->IsEnabled()) << "the 0.1 s margin";
    Run(0.1f);
    EXPECT_FALSE(anim->IsEnabled());

    ctrl->Disappear(false, false);
    EXPECT_TRUE(anim->IsEnabled()) << "a disappearance switches it on again";
    // Passing true drops the margin, so the animator is off soon after 0.4 s; the check comes at
    // 0.43 s.
    ctrl->Appear(true);
    Run(kClip + 0.03f);
    EXPECT_FALSE(anim->IsEnabled()) << "without the margin";
}

TEST_F(AppearCtrl, AToastAppearsForItsTimeAndThenGoes)
{
    UIAppearCtrl* ctrl = MakeBlock();
    block->SetActive(false);
    // A float selects the timed form, unlike the bool used for the margin. The block starts
    // switched off and must come on within the call. It begins to leave at 3 s and goes off at 4
    // s, so the checks at 3.5 s and 4.1 s lie on either side of the end.
    ctrl->Appear(3.0f);
    EXPECT_TRUE(block->ActiveSelf());
    Run(3.5f);
    EXPECT_TRUE(block->ActiveSelf()) << "the disappear clip runs for m_fDelayDeactive";
    EXPECT_EQ(anim->GetCurrentStateName(), "DisAppear");
    Run(0.6f);
    EXPECT_FALSE(block->ActiveSelf());
}

TEST_F(AppearCtrl, TheLobbyIsDoneOneSecondAfterItAppearsUntilItLeaves)
{
    auto* events = SceneObject::Create("Events")->AddComponent<AppearEvents>();
    auto* ctrl = MakeBlock<UIAppearCtrl_Lobby>("Main");
    SceneObject* particle = SceneObject::Create("Particle");
    particle->SetActive(false);
    ctrl->m_objPlayBtnParticle = particle;
    // The flag is static, so an earlier lobby could have left it set.
    UIAppearCtrl_Lobby::LobbyAppearDone = false;
    Step();
    ctrl->Appear();
    Run(0.5f);
    // Leaving at 0.5 s calls off the announcement due at 1 s. The wait runs to 1.5 s, and the list
    // shows "leave" with no "done" before it.
    ctrl->Disappear(false, false); // interrupted within the second
    Run(1.0f);
    EXPECT_FALSE(UIAppearCtrl_Lobby::LobbyAppearDone);
    EXPECT_EQ(events->seen, (std::vector<std::string>{"start", "leave"}));

    ctrl->Appear();
    Run(1.05f);
    EXPECT_TRUE(UIAppearCtrl_Lobby::LobbyAppearDone);
    EXPECT_TRUE(particle->ActiveSelf());
    EXPECT_TRUE(anim->IsEnabled()) << "the lobby's animator stays on";
    ctrl->Disappear(true, false);
    // Flag and particle are reset inside Disappear itself, without waiting for the block to be
    // switched off.
    EXPECT_FALSE(UIAppearCtrl_Lobby::LobbyAppearDone);
    EXPECT_FALSE(particle->ActiveSelf());
    EXPECT_EQ(events->seen, (std::vector<std::string>{"start", "leave", "start", "done", "leave"}));
}

TEST_F(AppearCtrl, TheClipPlayerChoosesTheBounceEntranceAndIdlesAfterThePlainLength)
{
    for (const bool bounce : {false, true})
    {
        SceneObject* ball = SceneObject::Create("Ball");
        auto* player = ball->AddComponent<ui::UIAnimation>();
        player->AddClip(Clip("in", 0.5f));
        player->AddClip(Clip("in_bounce", 2.0f));
        player->AddClip(Clip("idle", 1.0f));
        player->AddClip(Clip("out", 0.3f));
        auto* ctrl = ball->AddComponent<UIAppearCtrl_Animation>();
        ctrl->m_animation = player;
        ctrl->m_objAppearTarget = ball;
        ctrl->m_objDisableTarget = ball;
        ctrl->m_strAppearClip = "in";
        ctrl->m_strAppearClip_Bounce = "in_bounce";
        ctrl->m_strIdleClip = "idle";
        ctrl->m_strDisappearClip = "out";
        // A static hook for the bounce decision. It captures by value, so it stays valid after the
        // loop round, and it is cleared after the loop so that other tests do not inherit it.
        UIAppearCtrl_Animation::firstBallIsBounce = [bounce] { return bounce; };
        Step();
        ctrl->Appear();
        EXPECT_EQ(player->GetCurrentStateName(), bounce ? "in_bounce" : "in");
        // The idle clip starts at 0.5 s, the length of the plain entrance, even though the bounce
        // clip lasts 2 s and is cut short.
        Run(0.55f);
        EXPECT_EQ(player->GetCurrentStateName(), "idle") << "after the plain entrance, bounce or not";
        ctrl->Disappear(true, false);
        EXPECT_EQ(player->GetCurrentStateName(), "out");
        // The out clip lasts only 0.3 s, but the ball is switched off by the default 1 s delay,
        // not by the end of the clip.
        Run(1.05f);
        EXPECT_FALSE(ball->ActiveSelf());
    }
    UIAppearCtrl_Animation::firstBallIsBounce = nullptr;
}

TEST_F(AppearCtrl, TheLobbyLeavingCallsOffADelayedEntranceOfTheClipPlayer)
{
    SceneObject* holder = SceneObject::Create("Holder");
    SceneObject* ball = SceneObject::Create("Ball", holder);
    auto* player = ball->AddComponent<ui::UIAnimation>();
    player->AddClip(Clip("in", 0.5f));
    // The control sits on the holder rather than on the ball, so it stays active and can receive
    // the event while the ball is off.
    auto* ctrl = holder->AddComponent<UIAppearCtrl_Animation>();
    ctrl->m_animation = player;
    ctrl->m_objAppearTarget = ball;
    ctrl->m_strAppearClip = "in";
    Step();
    ctrl->DelayedAppear(1.0f);
    EXPECT_FALSE(ball->ActiveSelf());
    // Arrives before the entrance due at 1 s. The wait runs to 1.5 s, so an entrance still pending
    // would have switched the ball on.
    WyEventListener::Broadcast("EVENT_LOBBY_DISAPPEAR_START");
    Run(1.5f);
    EXPECT_FALSE(ball->ActiveSelf());
}
} // namespace
} // namespace zorvo
