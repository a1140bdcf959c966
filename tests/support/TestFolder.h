#pragma once
// Scratch folders for tests that touch real files. Every folder handed out here is removed when the
// test that asked for it ends, passed or failed (TestMain installs the listener that does it), so a
// run of the suite leaves nothing behind in the temporary directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace zorvo::test
{
// The folders handed out and not yet removed; whatever is left goes when the process exits (a death
// test's child ends in std::exit, past every listener).
struct MadeTestFolders
{
    std::mutex mutex;
    std::vector<std::filesystem::path> paths;
    ~MadeTestFolders()
    {
        for (const std::filesystem::path& dir : paths)
        {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    }
};
inline MadeTestFolders& TestFoldersMade()
{
    static MadeTestFolders folders;
    return folders;
}

// "<temp>/<prefix>-<pid>-<test name>", a folder of the running test alone (parallel test processes
// and earlier tests never share it), with whatever an earlier run left there removed. Not created;
// removed with everything in it once the test ends.
inline std::filesystem::path FreshTestFolder(std::string_view prefix)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (std::string(prefix) + "-" + std::to_string(::getpid()) +
                                                  "-" + (test ? test->name() : "outside-a-test"));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    MadeTestFolders& made = TestFoldersMade();
    const std::lock_guard lock(made.mutex);
    made.paths.push_back(dir);
    return dir;
}

// Removes every folder FreshTestFolder gave out so far (the listener calls it after each test).
inline void RemoveTestFolders()
{
    MadeTestFolders& made = TestFoldersMade();
    const std::lock_guard lock(made.mutex);
    for (const std::filesystem::path& dir : made.paths)
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    made.paths.clear();
}

// Runs RemoveTestFolders when each test ends, after its fixture is gone, whatever its outcome.
class TestFolderCleaner : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override { RemoveTestFolders(); }
};
} // namespace zorvo::test
