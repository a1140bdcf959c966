/*
 * Sends one message through each LogMgr call, captures what reaches the engine log, and checks
 * levels and texts, or that nothing arrives when logging is compiled out.
 */
#include "game/core/LogMgr.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zorvo;

TEST(LogMgr, SilentInReleaseAndWritesEveryLevelOtherwise)
{
    std::vector<std::pair<zorvo::log::Level, std::string>> lines;
    const auto old = zorvo::log::GetLevel();
    // The lowest threshold is set so that no message is filtered out before the capture.
    zorvo::log::SetLevel(zorvo::log::Level::Debug);
    zorvo::log::SetCapture([&](zorvo::log::Level l, std::string_view t)
                           { lines.emplace_back(l, std::string(t)); });
    LogMgr& log = LogMgr::Instance();
    log.Log("plain");
    log.LogWarning("warned");
    log.LogError("failed");
    log.LogAssertion("broken");
    log.LogFormat("frame {} of {}", 3, 10);
    log.LogWarningFormat("{}", "w");
    log.LogErrorFormat("{}", "e");
    log.LogAssertionFormat("{}", "a");
    // The capture refers to the local `lines`, so it has to be removed before the test returns;
    // the old level is restored for later tests.
    zorvo::log::SetCapture({});
    zorvo::log::SetLevel(old);

    if constexpr (!LogMgr::kEnabled)
    {
        EXPECT_TRUE(lines.empty()) << "the release configuration prints nothing";
        return;
    }
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], std::make_pair(zorvo::log::Level::Info, std::string("plain")));
    EXPECT_EQ(lines[1].first, zorvo::log::Level::Warning);
    EXPECT_EQ(lines[2].first, zorvo::log::Level::Error);
    EXPECT_EQ(lines[3].second, "assertion: broken");
    EXPECT_EQ(lines[4].second, "frame 3 of 10");
    EXPECT_EQ(lines[7].second, "assertion: a");
}
