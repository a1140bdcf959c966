// The frame limiter on a fake clock: it stays out of the way of a display that holds the rate, and
// holds the rate itself where frames come faster (an ignored or refused swap interval).

#include "engine/render/FrameLimiter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using zorvo::render::FrameLimiter;

struct FakeTime
{
    double now = 0.0;
    double slept = 0.0;
    FrameLimiter::Clock Clock()
    {
        return {.now = [this] { return now; }, .sleepFor = [this](double s) { now += s, slept += s; }};
    }
};

// Runs `frames` frames of `work` seconds each; returns the times each frame was done.
std::vector<double> RunFrames(FrameLimiter& limiter, FakeTime& time, int frames, double work)
{
    std::vector<double> done;
    for (int i = 0; i < frames; ++i)
    {
        time.now += work;
        limiter.FrameDone();
        done.push_back(time.now);
    }
    return done;
}

TEST(FrameLimiter, HoldsTheRateOnlyWhereFramesComeFasterThanIt)
{
    struct Case
    {
        const char* what;
        double rate;
        double work; // seconds a frame takes before the limiter sees it
        bool refused;
        bool paces;
        double framesPerSecond; // over the last second
    };
    const Case cases[] = {
        {"the display holds 30 a second", 30.0, 1.0 / 30.0, false, false, 30.0},
        {"a heavy frame, slower than asked", 30.0, 0.05, false, false, 20.0},
        {"an ignored interval: 1 ms frames", 30.0, 0.001, false, true, 30.0},
        {"an ignored interval in a game", 60.0, 0.002, false, true, 60.0},
        {"a refused interval paces from the start", 30.0, 0.001, true, true, 30.0},
        {"no rate asked: free", 0.0, 0.001, false, false, 1000.0},
    };
    for (const Case& c : cases)
    {
        FakeTime time;
        FrameLimiter limiter(time.Clock());
        limiter.SetTargetRate(c.rate, c.refused);
        RunFrames(limiter, time, 8, c.work);
        if (c.refused)
        {
            EXPECT_TRUE(limiter.IsPacing()) << c.what << ": before any watching";
        }
        const double start = time.now;
        const std::vector<double> done = RunFrames(limiter, time, 4000, c.work);
        int lastSecond = 0;
        for (const double t : done)
            lastSecond += t > done.back() - 1.0 ? 1 : 0;
        EXPECT_EQ(limiter.IsPacing(), c.paces) << c.what;
        EXPECT_NEAR(lastSecond, c.framesPerSecond, c.framesPerSecond * 0.02 + 1.0) << c.what;
        if (!c.paces)
        {
            EXPECT_EQ(time.slept, 0.0) << c.what << ": never sleeps";
        }
        EXPECT_GT(time.now, start);
    }
}

TEST(FrameLimiter, ALateFrameIsNotCaughtUpByAHurryAndANewRateWatchesAgain)
{
    FakeTime time;
    FrameLimiter limiter(time.Clock());
    limiter.SetTargetRate(30.0);
    RunFrames(limiter, time, 40, 0.001);
    ASSERT_TRUE(limiter.IsPacing());

    // One frame takes half a second; the frames after it keep a period apart.
    time.now += 0.5;
    limiter.FrameDone();
    const std::vector<double> after = RunFrames(limiter, time, 10, 0.001);
    double previous = after.front();
    for (size_t i = 1; i < after.size(); ++i)
    {
        EXPECT_NEAR(after[i] - previous, 1.0 / 30.0, 1e-9) << "frame " << i << " after the late one";
        previous = after[i];
    }

    // A new rate: the display is watched again, and now it holds the rate itself.
    limiter.SetTargetRate(60.0);
    EXPECT_FALSE(limiter.IsPacing());
    const double slept = time.slept;
    RunFrames(limiter, time, 200, 1.0 / 60.0);
    EXPECT_FALSE(limiter.IsPacing());
    EXPECT_EQ(time.slept, slept);
}
} // namespace
