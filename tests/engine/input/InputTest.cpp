/*
 * Checks how timed input events turn into the touches, keys and text that game code polls each
 * frame. Most tests fill a script with events tagged by frame number, call NewFrame with rising
 * numbers so that the Input takes in the events due, and compare what the getters then report. The
 * SDL test instead hands events straight to the Input between frames. The last test calls NewFrame
 * from a runtime hook, so that a component's Update sees the script in step with the runtime's
 * clock.
 */
#include "engine/input/Input.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/SceneObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInputSource.h"
#include "tests/support/RuntimeFixture.h"

#include <SDL_events.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorvo::input
{
namespace
{
struct Frame
{
    int count;                       // touches this frame
    // Left empty when no touch is expected; Expect then skips the phase, position and delta.
    std::optional<TouchPhase> phase; // of touch 0
    glm::vec2 position{};
    glm::vec2 delta{};
};

class InputTest : public ::testing::Test
{
protected:
    // Both members are already constructed when this body runs, so the script can be attached
    // although it is declared after the input.
    InputTest() { input.SetSource(&script); }
    // Runs frames 1..n and checks each against `expected`.
    void Expect(const std::vector<Frame>& expected)
    {
        for (size_t f = 0; f < expected.size(); ++f)
        {
            // Script frames count from 1 while the vector counts from 0, so expected[0] describes
            // frame 1.
            input.NewFrame(f + 1);
            const Frame& e = expected[f];
            SCOPED_TRACE("frame " + std::to_string(f + 1));
            // A wrong count leaves Expect at once, before GetTouch(0) is asked for a touch that
            // may not exist.
            ASSERT_EQ(input.GetTouchCount(), e.count);
            if (!e.phase)
                continue;
            const Touch& t = input.GetTouch(0);
            EXPECT_EQ(t.phase, *e.phase);
            EXPECT_EQ(t.position, e.position);
            EXPECT_EQ(t.deltaPosition, e.delta);
        }
    }
    Input input;
    ScriptedInput script;
};

TEST_F(InputTest, PressDragReleaseIsBeganMovedEnded)
{
    // The way from (10,10) to (40,20) is (30,10), which over 2 frames gives steps of (15,5). The
    // press takes frame 1, the moves frames 2 and 3, and the release frame 4 with no movement of
    // its own.
    script.Drag(1, {10, 10}, {40, 20}, 2);
    Expect({{1, TouchPhase::Began, {10, 10}, {0, 0}},
            {1, TouchPhase::Moved, {25, 15}, {15, 5}},
            {1, TouchPhase::Moved, {40, 20}, {15, 5}},
            {1, TouchPhase::Ended, {40, 20}, {0, 0}},
            {0, std::nullopt}});
}

TEST_F(InputTest, AHeldStillTouchIsStationaryAndMovesAddUpWithinAFrame)
{
    // Frames 2 and 4 have no events, so the touch rests there. The two moves of frame 3 go from
    // (5,5) through (6,5) to (8,9) and are reported as one delta of (3,4). The release lands one
    // unit further on, so the Ended frame carries (1,0).
    script.Down(1, {5, 5}).Move(3, {6, 5}).Move(3, {8, 9}).Up(5, {9, 9});
    Expect({{1, TouchPhase::Began, {5, 5}, {0, 0}},
            {1, TouchPhase::Stationary, {5, 5}, {0, 0}},
            {1, TouchPhase::Moved, {8, 9}, {3, 4}},
            {1, TouchPhase::Stationary, {8, 9}, {0, 0}},
            {1, TouchPhase::Ended, {9, 9}, {1, 0}},
            {0, std::nullopt}});
}

TEST_F(InputTest, APressAndReleaseInOneFrameIsSeenAsBothOverTwoFrames)
{
    // The release is held over to frame 2; otherwise code that polls once a frame would miss the
    // tap or never see it begin.
    script.Down(1, {3, 4}).Up(1, {3, 4});
    Expect(
        {{1, TouchPhase::Began, {3, 4}, {0, 0}}, {1, TouchPhase::Ended, {3, 4}, {0, 0}}, {0, std::nullopt}});
}

TEST_F(InputTest, AFingerPressedAgainInTheFrameItWasLiftedIsSeenAgain)
{
    // Held, then lifted and pressed again within frame 3.
    script.Down(1, {1, 1}).Up(3, {1, 1}).Down(3, {7, 7}).Up(6, {7, 7});
    // One finger shows one phase a frame, so the lift takes frame 3 and the new press waits until
    // frame 4. The count stays at 1 throughout: the second press is not listed beside the ending
    // one.
    Expect({{1, TouchPhase::Began, {1, 1}, {0, 0}},
            {1, TouchPhase::Stationary, {1, 1}, {0, 0}},
            {1, TouchPhase::Ended, {1, 1}, {0, 0}},
            {1, TouchPhase::Began, {7, 7}, {0, 0}},
            {1, TouchPhase::Stationary, {7, 7}, {0, 0}},
            {1, TouchPhase::Ended, {7, 7}, {0, 0}},
            {0, std::nullopt}});
}

TEST_F(InputTest, TwoTapsInOneFrameAreTwoPresses)
{
    // Five events of frame 1 are spread over four frames. The second press starts at (5,5), but
    // its move to (6,5) is folded into the frame that reports it, so Began already shows (6,5)
    // with a delta of (1,0).
    script.Down(1, {2, 2}).Up(1, {2, 2}).Down(1, {5, 5}).Move(1, {6, 5}).Up(1, {6, 5});
    Expect({{1, TouchPhase::Began, {2, 2}, {0, 0}},
            {1, TouchPhase::Ended, {2, 2}, {0, 0}},
            {1, TouchPhase::Began, {6, 5}, {1, 0}},
            {1, TouchPhase::Ended, {6, 5}, {0, 0}},
            {0, std::nullopt}});
}

TEST_F(InputTest, TouchesKeepTheOrderTheyBeganIn)
{
    // The last argument is the finger id. Finger 0 is lifted in frame 3 and gone by frame 4, so
    // finger 1 moves up to index 0. An index is therefore no lasting name for a touch; fingerId
    // is.
    script.Down(1, {1, 1}, 0).Down(2, {2, 2}, 1).Up(3, {1, 1}, 0);
    for (uint64_t f = 1; f <= 4; ++f)
        input.NewFrame(f);
    ASSERT_EQ(input.GetTouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, KeysAreDownHeldUpAndEscapeIsTheBackKey)
{
    struct KeyFrame
    {
        bool down, held, up;
    };
    // StrikeKey holds the key for frame 1 and lets go in frame 2, so the two edges fall in
    // different frames. The Return key gets both edges within frame 4 instead.
    script.StrikeKey(1, Key::Escape).PressKey(4, Key::Return).ReleaseKey(4, Key::Return);
    const std::vector<KeyFrame> escape = {{true, true, false}, {false, false, true}, {false, false, false}};
    for (uint64_t f = 1; f <= 3; ++f)
    {
        input.NewFrame(f);
        const KeyFrame& e = escape[f - 1];
        EXPECT_EQ(input.IsBackPressed(), e.down) << f;
        EXPECT_EQ(input.GetKey(Key::Escape), e.held) << f;
        EXPECT_EQ(input.IsBackReleased(), e.up) << f;
    }
    input.NewFrame(4); // pressed and released at once: both edges, never held
    EXPECT_TRUE(input.GetKeyDown(Key::Return));
    EXPECT_TRUE(input.GetKeyUp(Key::Return));
    EXPECT_FALSE(input.GetKey(Key::Return));
}

TEST_F(InputTest, TextArrivesOnlyWhileTextInputIsOnAndForOneFrame)
{
    // The piece for frame 1 arrives while text input is still off and is lost, not kept for later.
    // The two pieces of frame 2 are joined in script order.
    script.Type(1, "ignored").Type(2, "Zo").Type(2, "rvo");
    input.NewFrame(1);
    EXPECT_EQ(input.GetText(), "");
    // Has to come before NewFrame(2), which takes in that frame's text.
    input.SetTextInputActive(true);
    input.NewFrame(2);
    EXPECT_EQ(input.GetText(), "Zorvo");
    input.NewFrame(3);
    EXPECT_EQ(input.GetText(), "");
}

TEST(TypedText, ControlCharactersAndMalformedUtf8AreDropped)
{
    struct Case
    {
        std::string in, out;
    };
    // Bad bytes are dropped without taking valid neighbours along: in the last case the lead byte
    // goes and the bracket stays. Literals are split where a letter such as 'e' follows a hex
    // escape, because it would otherwise be read as another hex digit.
    const std::vector<Case> cases = {
        {"Zorvo", "Zorvo"},
        {"\xC3\xB6\xE2\x82\xAC\xF0\x9F\x8E\xB3",
         "\xC3\xB6\xE2\x82\xAC\xF0\x9F\x8E\xB3"}, // ö € and a 4-byte one
        {"a\nb\rc\td\x01"
         "e\x7F",
         "abcde"},                      // C0 and DEL
        {"x\xC2\x85y", "xy"},           // C1 (next line)
        {"\xFFok\xC3", "ok"},           // stray and cut-off bytes
        {"\xC0\xAF\xE0\x80\xAF/", "/"}, // overlong forms of '/'
        {"\xED\xA0\x80s", "s"},         // a surrogate half
        {"\xF4\x90\x80\x80z", "z"},     // above U+10FFFF
        {"\xC3\x28", "("},              // a lead byte without its continuation
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanTypedText(c.in), c.out) << c.in;

    Input input;
    input.SetTextInputActive(true);
    // AddText applies the same filter. The backspace byte is merely dropped and does not erase the
    // 'o' before it.
    input.AddText("Jo\x08\xFF"
                  "e");
    EXPECT_EQ(input.GetText(), "Joe");
}

TEST_F(InputTest, SdlMouseIsFingerZeroAndTouchCopiesAreIgnored)
{
    SdlInputSource sdl;
    const auto mouse = [](Uint32 type, Uint32 which)
    {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        return e;
    };
    input.NewFrame(1);
    // SDL also synthesises mouse events from touches and marks them with this id. Taking them
    // would count a finger twice, once as the mouse and once as itself.
    sdl.HandleEvent(input, mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(input.GetTouchCount(), 0);
    sdl.HandleEvent(input, mouse(SDL_MOUSEBUTTONDOWN, 0));
    ASSERT_EQ(input.GetTouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 1;
    // SDL's finger ids can be any number, so they are mapped to small ones. The mouse holds 0, so
    // finger 77 becomes 1.
    finger.tfinger.fingerId = 77;
    sdl.HandleEvent(input, finger);
    ASSERT_EQ(input.GetTouchCount(), 2);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    key.key.repeat = 1; // held-key repeats are not presses
    sdl.HandleEvent(input, key);
    EXPECT_FALSE(input.IsBackPressed());
    key.key.repeat = 0;
    sdl.HandleEvent(input, key);
    EXPECT_TRUE(input.IsBackPressed());
    // The event still has repeat at 0 from above, so each new symbol counts as a fresh press.
    for (const auto& [sym, named] : {std::pair{SDLK_F10, Key::F10}, std::pair{SDLK_q, Key::Q}})
    {
        key.key.keysym.sym = sym;
        sdl.HandleEvent(input, key);
        EXPECT_TRUE(input.GetKey(named)) << sym;
    }

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    sdl.HandleEvent(input, quit);
    EXPECT_TRUE(input.IsQuitRequested());
}

// A component that records what it sees of the first touch in its Update.
class TouchWatcher : public Component
{
    ZORVO_CLASS(TouchWatcher, Component)

public:
    // One entry for each Update: the phase of touch 0 as a number, or "-" when there is no touch.
    std::vector<std::string> seen;

protected:
    void Update() override
    {
        // Dereferenced unchecked, so an Input must be current before the first Update runs.
        const Input& in = *Input::Current();
        seen.push_back(in.GetTouchCount() ? std::to_string(static_cast<int>(in.GetTouch(0).phase)) : "-");
    }
};
ZORVO_CLASS_INFO(TouchWatcher)

class InputRuntimeTest : public test::RuntimeTest
{
};

TEST_F(InputRuntimeTest, ScriptedFramesAreTheClocksFrameCount)
{
    Input input;
    ScriptedInput script;
    input.SetSource(&script);
    // BeginFrame comes before the watcher's Update, so each Update sees the events of its own
    // frame.
    runtime->AddHook(FramePoint::BeginFrame, [&] { input.NewFrame(runtime->GetClock().GetFrameCount()); });
    auto& watcher = *SceneObject::Create("watcher")->AddComponent<TouchWatcher>();
    // The tap begins in frame 2 (phase 0) and ends in frame 3 (phase 3), with an empty frame on
    // either side.
    script.Tap(2, {1, 1});
    Step(4);
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"-", "0", "3", "-"}));
}
} // namespace
} // namespace zorvo::input
