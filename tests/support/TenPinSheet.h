#pragma once
// A ten-pin score sheet kept by hand, for tests: it walks the rolls of a game in order with the rack
// in front of the bowler (fresh or not) and writes what a scorer with a pencil would: every roll's
// mark ("X", "/" or the count), the final score and the counts of strikes, spares, doubles (a run of
// strikes reaching two), turkeys (a run reaching three) and whether the game was perfect. It shares
// no code with the game's own scoring. Also makes seeded legal games with plenty of strikes, spares,
// zeros and 0-then-10 frames.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace zorvo::test
{
struct TenPinSheet
{
    std::vector<std::string> marks; // one per roll
    int total = 0;
    int strikes = 0, spares = 0, doubles = 0, turkeys = 0;
    bool perfect = false;

    // `rolls`: every roll of a whole game of `frames` frames, in order.
    static TenPinSheet Of(const std::vector<int>& rolls, int frames)
    {
        TenPinSheet s;
        size_t i = 0;
        int run = 0;
        const auto mark = [&](const std::string& m)
        {
            s.marks.push_back(m);
            if (m == "X")
            {
                ++s.strikes;
                ++run;
                s.doubles += run == 2 ? 1 : 0;
                s.turkeys += run == 3 ? 1 : 0;
            }
            else
            {
                run = 0;
                s.spares += m == "/" ? 1 : 0;
            }
        };
        const auto at = [&](size_t k) { return k < rolls.size() ? rolls[k] : 0; };
        for (int f = 1; f <= frames && i < rolls.size(); ++f)
        {
            const bool last = f == frames;
            int rack = 10; // pins standing in front of the bowler
            bool fresh = true;
            int ballsLeft = 2;
            int inFrame = 0;
            const size_t first = i;
            while (ballsLeft > 0 && i < rolls.size())
            {
                const int p = rolls[i++];
                ++inFrame;
                --ballsLeft;
                if (fresh && p == 10)
                    mark("X");
                else if (!fresh && p == rack)
                    mark("/");
                else
                    mark(std::to_string(p));
                rack -= p;
                fresh = false;
                if (rack == 0)
                {
                    if (!last)
                        break;
                    rack = 10;
                    fresh = true;
                    if (inFrame <= 2)
                        ballsLeft = 3 - inFrame; // a strike or a spare earns the third ball
                }
            }
            // The frame's points: a strike counts the next two balls, a spare the next one.
            if (rolls[first] == 10)
                s.total += 10 + at(first + 1) + at(first + 2);
            else if (rolls[first] + at(first + 1) == 10)
                s.total += 10 + at(first + 2);
            else
                s.total += rolls[first] + at(first + 1);
        }
        s.perfect = s.total == 30 * frames;
        return s;
    }

    // A legal game of `frames` frames from `seed`.
    static std::vector<int> RandomGame(uint64_t seed, int frames)
    {
        std::mt19937_64 rng(seed);
        const auto pick = [&](int below) { return static_cast<int>(rng() % static_cast<uint64_t>(below)); };
        // A first ball at a full rack: a strike, a zero or anything between.
        const auto ball = [&](int standing)
        {
            const int kind = pick(10);
            if (kind < 3)
                return standing; // the rest (a strike or a spare)
            if (kind < 5)
                return 0;
            return pick(standing + 1);
        };
        std::vector<int> rolls;
        for (int f = 1; f <= frames; ++f)
        {
            const int a = ball(10);
            rolls.push_back(a);
            if (f < frames)
            {
                if (a < 10)
                    rolls.push_back(ball(10 - a));
                continue;
            }
            const int b = ball(a == 10 ? 10 : 10 - a);
            rolls.push_back(b);
            if (a == 10)
                rolls.push_back(ball(b == 10 ? 10 : 10 - b));
            else if (a + b == 10)
                rolls.push_back(ball(10));
        }
        return rolls;
    }
};
} // namespace zorvo::test
