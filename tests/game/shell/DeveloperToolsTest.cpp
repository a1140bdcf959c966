// The developer tools: present in developer builds only; the frames-per-second counter's text and
// colours, and a cheat button that follows the lane's mode and the PvP turns.

#include "game/shell/DeveloperTools.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/core/WyEventListener.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace zorvo
{
namespace
{
#ifdef ZORVO_DEVELOPER
TEST(DeveloperTools, ThisDeveloperBuildHasThem)
{
    EXPECT_TRUE(kHasDeveloperTools);
}

class DeveloperToolsRun : public test::RuntimeTest
{
protected:
    void TearDown() override
    {
        // The hooks are static and hold lambdas that refer to locals of the finished test, so they
        // are emptied before the runtime is torn down.
        CheatButtonCtrl::hooks = {};
        test::RuntimeTest::TearDown();
    }
};

TEST_F(DeveloperToolsRun, TheFpsCounterShowsOneDecimalInItsColourBand)
{
    struct Case
    {
        double fps;
        const char* text;
        render::Color color;
    };
    // One rate for each colour: red at 8, yellow at 25 and white at 60. The exact limits between
    // the colours are not tested.
    for (const Case c : {Case{8, "8.0", {1, 0, 0, 1}}, Case{25, "25.0", {1, 0.92f, 0.016f, 1}},
                         Case{60, "60.0", {1, 1, 1, 1}}})
    {
        SCOPED_TRACE(c.fps);
        SceneObject* o = SceneObject::Create("FPS");
        auto* text = o->AddComponent<ui::Text>();
        o->AddComponent<WyHUDFPS>();
        // Each frame lasts 1/fps: at 8 fps that makes 10 frames of 0.125 s, 1.25 s in all, and at
        // 60 fps 62 frames, about 1.03 s.
        Step(static_cast<int>(c.fps) + 2, 1.0 / c.fps); // a little over a second
        EXPECT_EQ(text->GetText(), c.text);
        EXPECT_EQ(text->GetColor(), c.color);
        SceneObject::Destroy(o);
        Step(1);
    }
}

TEST_F(DeveloperToolsRun, ACheatButtonForPvpHidesInTrainingAndShowsOnTheLocalTurn)
{
    bool training = true;
    // Both hooks read the same local by reference, so they give opposite answers.
    CheatButtonCtrl::hooks.isTrain = [&] { return training; };
    CheatButtonCtrl::hooks.isPVPOrDeathMatch = [&] { return !training; };
    SceneObject* holder = SceneObject::Create("Holder");
    holder->SetActive(false);
    SceneObject* button = SceneObject::Create("Button", holder);
    auto* cheat = holder->AddComponent<CheatButtonCtrl>();
    cheat->m_objButton = button;
    cheat->ActivateWhenPVP = true;
    // Activated only once the button and the flag are set. The training hook answers true, so the
    // button starts hidden.
    holder->SetActive(true);
    EXPECT_FALSE(button->ActiveSelf());
    WyEventListener::Broadcast("EVENT_TURN_ACTIVE_PVP", {true});
    EXPECT_TRUE(button->ActiveSelf());
    WyEventListener::Broadcast("EVENT_TURN_ACTIVE_PVP", {false});
    EXPECT_FALSE(button->ActiveSelf());
    cheat->ActivateRivalTurn = true;
    // The local turn comes first so that the rival's turn has a shown button to keep. The same
    // pair of events hid it before ActivateRivalTurn was set.
    WyEventListener::Broadcast("EVENT_TURN_ACTIVE_PVP", {true});
    WyEventListener::Broadcast("EVENT_TURN_ACTIVE_PVP", {false});
    EXPECT_TRUE(button->ActiveSelf()) << "kept on the rival's turn";
}
#else
TEST(DeveloperTools, AReleaseBuildHasNone)
{
    EXPECT_FALSE(kHasDeveloperTools);
}
#endif
} // namespace
} // namespace zorvo
