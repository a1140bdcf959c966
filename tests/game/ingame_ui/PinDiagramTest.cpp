// The pin diagram: fallen pins vanish one after the other, the rack is redrawn at a turn's start and
// after spares and strikes, and the aiming preview's pins are marked; numbers out of range are ignored.

#include "game/ingame_ui/ZorvoUIPlayPinState.h"
#include "tests/game/ingame_ui/HudFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorvo
{
namespace
{
using R = ZorvoFrameResult;
using S = ZorvoUIPlayPinState::State;

// Drives the diagram only through the events the game raises and reads back which pins are shown.
// Pins are numbered 1 to 10 here.
class PinDiagram : public test::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        diagram = Canvas().Find("PinDiagram")->GetComponent<ZorvoUIPlayPinState>();
    }
    // The first pin comes after 0.1 s and the tenth after about 1.0 s, so 1.3 s leaves the rack
    // complete.
    void Rack()
    {
        Raise("EVENT_FRONT_DISPLAY_RESET");
        Run(1.3f);
    }
    void Throw(R result, int chain, std::vector<int> dead)
    {
        // The list of fallen pins is wrapped in a Value so that it travels as one argument; the
        // last two arguments stay the same in all these tests.
        Raise("EVENT_THROW_RESULT", {result, chain, Value(std::move(dead)), 0, true});
    }
    int Standing() const
    {
        int n = 0;
        for (int pin = 1; pin <= 10; ++pin)
            n += diagram->IsPinShown(pin) ? 1 : 0;
        return n;
    }
    ZorvoUIPlayPinState* diagram = nullptr;
};

TEST_F(PinDiagram, StartsEmptyAndDrawsTheRackPinByPin)
{
    EXPECT_EQ(Standing(), 0) << "empty until the first reset";
    Raise("EVENT_FRONT_DISPLAY_RESET");
    Run(0.13f);
    EXPECT_EQ(Standing(), 1) << "0.1 s, then a pin every 0.1 s";
    // At 0.63 s in all, the pins due at 0.1 to 0.6 s are drawn, which makes six.
    Run(0.5f);
    EXPECT_EQ(Standing(), 6);
    Run(0.6f);
    EXPECT_EQ(Standing(), 10);
    EXPECT_EQ(diagram->GetState(), S::IDLE);
}

TEST_F(PinDiagram, FallenPinsVanishInTheirOrderAndHiddenOnesCostNoWait)
{
    Rack();
    Throw(R::NONE, 0, {7, 4, 2});
    EXPECT_FALSE(diagram->IsPinShown(7)) << "the first at once";
    EXPECT_TRUE(diagram->IsPinShown(4));
    // Each later pin waits a little under 0.06 s after the one before it, so 4 is gone while 2
    // still stands.
    Run(0.06f);
    EXPECT_FALSE(diagram->IsPinShown(4));
    EXPECT_TRUE(diagram->IsPinShown(2));
    Run(0.06f);
    EXPECT_FALSE(diagram->IsPinShown(2));
    EXPECT_EQ(diagram->GetState(), S::PIN_STATE);

    Raise("EVENT_FRONT_DISPLAY_NEXT_ROLL");
    // Pins 7 and 4 are already hidden and take no turn in the queue, so 1 vanishes at once. With 2
    // gone since the first ball, 10 - 4 = 6 remain; the next roll restores none.
    Throw(R::NONE, 0, {7, 4, 1, 99, 0, -3});
    EXPECT_FALSE(diagram->IsPinShown(1)) << "already hidden pins and unknown numbers cost nothing";
    EXPECT_EQ(Standing(), 6);
}

TEST_F(PinDiagram, SparesAndStrikesRedrawTheRackAndNameTheirState)
{
    struct Case
    {
        R result;
        int chain;
        S state;
    };
    // For a strike the chain picks the state: 1, 2 and 5 give STRIKE, DOUBLE and TURKEY. The spare
    // and the gutter are passed a chain of 0.
    for (const Case& c :
         {Case{R::STRIKE, 1, S::STRIKE}, Case{R::STRIKE, 2, S::DOUBLE}, Case{R::STRIKE, 5, S::TURKEY},
          Case{R::SPARE, 0, S::SPARE}, Case{R::GUTTER, 0, S::GUTTER}})
    {
        Rack();
        Throw(c.result, c.chain, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        Step(2);
        EXPECT_EQ(diagram->GetState(), c.state);
        // A gutter redraws no rack, so only its state is checked.
        if (c.result == R::GUTTER)
            continue;
        EXPECT_EQ(Standing(), 0);
        Run(0.55f);
        EXPECT_EQ(Standing(), 5) << "redrawn 0.1 s apart";
        Run(0.6f);
        EXPECT_EQ(Standing(), 10);
    }
}

TEST_F(PinDiagram, ASpareAfterAnOpenFirstBallRedrawsTheRack)
{
    Rack();
    Throw(R::NONE, 0, {7, 4, 2});
    Run(0.5f);
    Raise("EVENT_FRONT_DISPLAY_NEXT_ROLL");
    Run(0.5f);
    // These seven and the first ball's three make up all ten pins; the redraw must bring back the
    // full rack, not just the pins of the second ball.
    Throw(R::SPARE, 0, {1, 3, 5, 6, 8, 9, 10});
    Run(0.55f);
    EXPECT_EQ(Standing(), 5);
    Run(0.6f);
    EXPECT_EQ(Standing(), 10);
}

TEST_F(PinDiagram, TheSpareModeRacksOnlyItsPins)
{
    Play(ZorvoLaneMaster::Mode::SPARE, 10);
    // Set before Rack, because the reset draws from this list.
    lane->m_listPinNo = {7, 10};
    Rack();
    EXPECT_EQ(Standing(), 2);
    EXPECT_TRUE(diagram->IsPinShown(7));
    EXPECT_TRUE(diagram->IsPinShown(10));
}

TEST_F(PinDiagram, ThePreviewMarksItsPinsAndIgnoresIndicesOutOfRange)
{
    // This event counts pins from 0 while IsHighlightShown counts from 1: 0 marks pin 1 and 4
    // marks pin 5. The valid range is 0 to 9, so 10 and -1 are dropped.
    Raise("UI_EVENT_PIN_NAVI_HIGHLIGHT_ON", {Value(std::vector<int>{0, 4, 10, -1})});
    EXPECT_TRUE(diagram->IsHighlightShown(1));
    EXPECT_TRUE(diagram->IsHighlightShown(5));
    EXPECT_FALSE(diagram->IsHighlightShown(2));
    Raise("UI_EVENT_PIN_NAVI_HIGHLIGHT_ON", {Value(std::vector<int>{})});
    EXPECT_FALSE(diagram->IsHighlightShown(1)) << "an empty list clears the marks";
    Raise("UI_EVENT_PIN_NAVI_HIGHLIGHT_ON", {Value(std::vector<int>{3})});
    Raise("UI_EVENT_PIN_NAVI_HIGHLIGHT_OFF");
    EXPECT_FALSE(diagram->IsHighlightShown(4));
}

TEST_F(PinDiagram, EnablingItMidGameLeavesItEmptyUntilTheNextReset)
{
    Rack();
    SceneObject& o = diagram->GetSceneObject();
    o.SetActive(false);
    o.SetActive(true);
    // Long enough for several pins to appear if enabling the object started a redraw by itself.
    Run(0.5f);
    EXPECT_EQ(Standing(), 0);
    Rack();
    EXPECT_EQ(Standing(), 10);
}
} // namespace
} // namespace zorvo
