// Work posted from other threads reaches the main thread in the frame, in posting order.

#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

using namespace zorvo;

TEST(MainThreadQueue, DeliversAtBeginFrameInPostingOrder)
{
    Runtime runtime;
    std::vector<int> seen;
    const std::thread::id mainThread = std::this_thread::get_id();
    // Needs no lock: the callbacks that write it run inside Tick on this thread, after the poster
    // has been joined.
    bool allOnMain = true;
    std::thread poster(
        [&]
        {
            // The index is captured by value because the callbacks run after this loop variable is
            // gone.
            for (int i = 0; i < 100; ++i)
                runtime.GetMainQueue()->Post(
                    [&, i]
                    {
                        allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                        seen.push_back(i);
                    });
        });
    // Joining first guarantees that all 100 callbacks are queued, so a single Tick can deliver
    // them.
    poster.join();
    EXPECT_TRUE(seen.empty()); // nothing runs before the frame
    runtime.Tick(0.02);
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(seen[i], i);
    EXPECT_TRUE(allOnMain);
}

TEST(MainThreadQueue, WorkPostedDuringDeliveryWaitsAndAThrowEndsOnlyItsCallback)
{
    Runtime runtime;
    auto queue = runtime.GetMainQueue();
    std::vector<int> seen;
    // Posted first, so the next callback runs only if the exception is contained.
    queue->Post([&] { throw std::runtime_error("boom"); });
    queue->Post(
        [&]
        {
            seen.push_back(1);
            // Left for the second Tick; a callback that keeps posting itself therefore cannot hold
            // up a frame forever.
            queue->Post([&] { seen.push_back(2); });
        });
    runtime.Tick(0.02);
    EXPECT_EQ(seen, std::vector<int>{1});
    runtime.Tick(0.02);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}
