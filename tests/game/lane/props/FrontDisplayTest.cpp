// The front board's lamps and states: the reset sequence's timings, the dead pins' lamps going out
// one by one, and the state a throw result leads to.

#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"
#include "game/lane/props/ZorvoFrontDispaly.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <any>
#include <vector>

namespace zorvo
{
namespace
{
using S = ZorvoFrontDispaly::State;
constexpr double kDt = 0.01;

class FrontDisplayTest : public test::RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        board = ZorvoFrontDispaly::Make(nullptr, glm::vec3(0.0f));
        Step(1, kDt);
    }
    double Now() const { return runtime->GetClock().GetTimeD(); }
    bool Lit(int pinNo) const { return board->arrayPinState[static_cast<size_t>(pinNo - 1)]->ActiveSelf(); }
    int LitCount() const
    {
        int n = 0;
        for (int p = 1; p <= 10; ++p)
            n += Lit(p);
        return n;
    }
    static void Result(int result, int accumulate, std::vector<int> dead)
    {
        WyEventListener::Broadcast("EVENT_THROW_RESULT", {result, accumulate, Value(std::any(dead)),
                                                          static_cast<int>(dead.size()), true});
    }
    // A full rack, lit, the board back in IDLE.
    void FreshRack()
    {
        WyEventListener::Broadcast("EVENT_FRONT_DISPLAY_RESET");
        Step(180, kDt);
        ASSERT_EQ(board->GetState(), S::IDLE);
        ASSERT_EQ(LitCount(), 10);
    }

    ZorvoFrontDispaly* board = nullptr;
};

TEST_F(FrontDisplayTest, TheResetDarkensTheRackThenLightsTheLampsInOrderOverOnePointSixSeconds)
{
    EXPECT_EQ(board->GetState(), S::IDLE) << "a board starts idle";
    WyEventListener::Broadcast("EVENT_FRONT_DISPLAY_RESET");
    const double start = Now();
    std::vector<double> litAt(10, -1.0);
    double idleAt = -1.0;
    bool allDarkSeen = false;
    for (int i = 0; i < 250 && idleAt < 0.0; ++i)
    {
        Step(1, kDt);
        allDarkSeen |= LitCount() == 0;
        for (int p = 1; p <= 10; ++p)
            if (litAt[static_cast<size_t>(p - 1)] < 0.0 && Lit(p))
            {
                // In pin order: every earlier lamp is already lit.
                for (int q = 1; q < p; ++q)
                    EXPECT_TRUE(Lit(q)) << "lamp " << q << " before lamp " << p;
                litAt[static_cast<size_t>(p - 1)] = Now() - start;
            }
        if (board->GetState() == S::IDLE && Now() - start > 0.05)
            idleAt = Now() - start;
    }
    EXPECT_TRUE(allDarkSeen);
    // The board notices the new state at its next frame: a frame's slack on every figure.
    EXPECT_NEAR(litAt[0], 0.6, 0.025) << "the first lamp";
    EXPECT_NEAR(litAt[9], 1.5, 0.025) << "the tenth lamp";
    EXPECT_NEAR(idleAt, 1.6, 0.025) << "back to idle when the sequence ends";
    for (const Handle<SceneObject>& number : board->arrayPinNumber)
        EXPECT_FALSE(number->ActiveSelf()) << "pin numbers stay hidden";
    for (SceneObject* banner : {board->rootGutter.Get(), board->rootSpare.Get(), board->rootStrike.Get(),
                                board->rootDouble.Get(), board->rootTurkey.Get()})
        EXPECT_FALSE(banner->ActiveSelf()) << "banners stay hidden";
}

TEST_F(FrontDisplayTest, DeadPinsGoOutFiftyMillisecondsApartAndLampsAlreadyOutCostNoTime)
{
    FreshRack();
    Result(ZorvoFrontDispaly::kResultNone, 0, {3, 5, 2});
    EXPECT_FALSE(Lit(3)) << "the first dead lamp goes out at once";
    EXPECT_TRUE(Lit(5));
    Step(6, kDt);
    EXPECT_FALSE(Lit(5)) << "the second 0.05 s later";
    EXPECT_TRUE(Lit(2));
    Step(5, kDt);
    EXPECT_FALSE(Lit(2));
    EXPECT_EQ(LitCount(), 7);
    EXPECT_EQ(board->GetState(), S::PIN_STATE);

    // The next roll of the rack: pin 3 went in the first, so pin 6 goes out without a pause.
    WyEventListener::Broadcast("EVENT_FRONT_DISPLAY_NEXT_ROLL");
    Step(1, kDt);
    EXPECT_EQ(board->GetState(), S::IDLE);
    Result(ZorvoFrontDispaly::kResultNone, 0, {3, 6, 11, 0});
    EXPECT_FALSE(Lit(6)) << "a lamp already out is skipped without waiting";
    Step(10, kDt);
    EXPECT_EQ(LitCount(), 6) << "pin numbers off the rack are ignored";

    // A gutter ball with no dead pins changes no lamp.
    Result(ZorvoFrontDispaly::kResultGutter, 0, {});
    Step(10, kDt);
    EXPECT_EQ(LitCount(), 6);
    EXPECT_EQ(board->GetState(), S::GUTTER);
}

TEST_F(FrontDisplayTest, AThrowResultPicksTheBoardsState)
{
    struct Case
    {
        int result, accumulate;
        S expected;
    };
    const Case cases[] = {
        {ZorvoFrontDispaly::kResultStrike, 1, S::STRIKE}, {ZorvoFrontDispaly::kResultStrike, 2, S::DOUBLE},
        {ZorvoFrontDispaly::kResultStrike, 3, S::TURKEY}, {ZorvoFrontDispaly::kResultStrike, 7, S::TURKEY},
        {ZorvoFrontDispaly::kResultStrike, 0, S::TURKEY}, {ZorvoFrontDispaly::kResultSpare, 0, S::SPARE},
        {ZorvoFrontDispaly::kResultGutter, 0, S::GUTTER}, {ZorvoFrontDispaly::kResultNone, 0, S::PIN_STATE},
    };
    for (const Case& c : cases)
    {
        WyEventListener::Broadcast("EVENT_FRONT_DISPLAY_NEXT_ROLL");
        Step(2, kDt);
        Result(c.result, c.accumulate, {});
        Step(2, kDt);
        EXPECT_EQ(board->GetState(), c.expected) << "result " << c.result << ", run " << c.accumulate;
    }
    // A strike's lamps all go out and the board holds its state until the next roll or rack.
    FreshRack();
    Result(ZorvoFrontDispaly::kResultStrike, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    Step(60, kDt);
    EXPECT_EQ(LitCount(), 0);
    EXPECT_EQ(board->GetState(), S::STRIKE);
}
} // namespace
} // namespace zorvo
