/*
 * Checks that a message below the current log level does not reach the capture callback, while one
 * at the level arrives with its placeholder filled in.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(Log, CaptureSeesOnlyLinesAtOrAboveTheLevel)
{
    std::vector<std::string> lines;
    zorvo::log::SetCapture([&](zorvo::log::Level, std::string_view t) { lines.emplace_back(t); });
    const auto old = zorvo::log::GetLevel();
    zorvo::log::SetLevel(zorvo::log::Level::Warning);
    zorvo::log::Info("hidden {}", 1);
    zorvo::log::Warn("shown {}", 2);
    zorvo::log::SetLevel(old);
    // The callback refers to the local `lines`, so it must be removed before the test returns.
    zorvo::log::SetCapture({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "shown 2");
}
