/*
 * Plays a scripted key sequence into the input system and counts how often ZorvoGlobal calls the
 * back-to-title callback.
 */
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "game/core/ZorvoGlobal.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

using namespace zorvo;

using ZorvoGlobalKey = test::RuntimeTest;

// F10 takes a developer back to the title; a player's build has no such key.
TEST_F(ZorvoGlobalKey, F10GoesBackToTheTitleOnlyInDeveloperBuilds)
{
    input::Input in;
    input::ScriptedInput script;
    in.SetSource(&script);
    // The script's frame numbers match the clock only if input advances at the start of each
    // runtime frame.
    runtime->AddHook(FramePoint::BeginFrame, [&] { in.NewFrame(runtime->GetClock().GetFrameCount()); });
    int backToTitle = 0;
    ZorvoGlobal::SetGoBackToTitle([&] { ++backToTitle; });
    SceneObject::Create("Global")->AddComponent<ZorvoGlobal>();

    script.PressKey(3, input::Key::F10).ReleaseKey(6, input::Key::F10).StrikeKey(8, input::Key::Escape);
    Step(5);
    EXPECT_EQ(backToTitle, 0) << "on release, not on press";
    // Frames 6 to 15 include the F10 release and the Escape stroke, so a count of 1 also shows
    // that Escape adds nothing.
    Step(10);
#ifdef ZORVO_DEVELOPER
    EXPECT_EQ(backToTitle, 1);
#else
    EXPECT_EQ(backToTitle, 0);
#endif
    // The callback refers to the local counter, so it must not outlive the test.
    ZorvoGlobal::SetGoBackToTitle({});
}
