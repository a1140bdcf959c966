// Four screenshot runs of many frames at once, as a busy test machine runs them: each stays under
// 300 MB of resident memory (an unpaced hidden window once queued frame after frame and grew to
// about a gigabyte). Runs the real executable under the virtual display the test is started in.

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace
{
TEST(ScreenshotMemory, FourLongScreenshotRunsStayUnder300MegabytesEach)
{
    constexpr int kRuns = 4;
    std::vector<pid_t> pids;
    for (int i = 0; i < kRuns; ++i)
    {
        const std::string out = std::string(ZORVO_MEMORY_PNG_DIR) + "/memory-" + std::to_string(i) + ".png";
        std::vector<std::string> args = {ZORVO_EXECUTABLE, "--screenshot", out,        "--frames", "240",
                                         "--width",        "1280",         "--height", "720"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, ZORVO_EXECUTABLE, nullptr, nullptr, argv.data(), environ), 0);
        pids.push_back(pid);
    }
    for (const pid_t pid : pids)
    {
        int status = 0;
        rusage usage{};
        ASSERT_EQ(wait4(pid, &status, 0, &usage), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_LT(usage.ru_maxrss, 300L * 1024L) << "kilobytes resident at most";
    }
}
} // namespace
