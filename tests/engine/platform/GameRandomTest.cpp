/*
 * Checks that a seed fixes the integer sequence and that draws stay within their bounds. The
 * generator's state is shared by all calls, so each compared sequence starts directly after its
 * own Seed call.
 */
#include "engine/platform/GameRandom.h"

#include <gtest/gtest.h>

#include <vector>

using zorvo::platform::GameRandom;

TEST(GameRandom, SameSeedRepeatsTheSequenceAndBoundsHold)
{
    auto draw = []
    {
        std::vector<int> v;
        // Fifty draws over nearly the whole non-negative int range make a chance match between two
        // seeds practically impossible.
        for (int i = 0; i < 50; ++i)
            v.push_back(GameRandom::IntInclusive(0, 2147483646));
        return v;
    };
    GameRandom::Seed(1234);
    const auto a = draw();
    GameRandom::Seed(1234);
    EXPECT_EQ(a, draw());
    GameRandom::Seed(1235);
    EXPECT_NE(a, draw());

    for (int i = 0; i < 1000; ++i)
    {
        const int v = GameRandom::IntInclusive(3, -2); // reversed bounds
        EXPECT_GE(v, -2);
        EXPECT_LE(v, 3);
        const float f = GameRandom::Value01();
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
}
