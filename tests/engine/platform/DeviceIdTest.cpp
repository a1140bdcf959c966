/*
 * Exercises the process-wide device id through its file: Get creates it, a later run reads it
 * back, damaged content is replaced, and an empty path keeps the id in memory. Each SetFile call
 * stands for a new run, so it must come before the Get it is meant to affect.
 */
#include "engine/platform/DeviceId.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using zorvo::platform::DeviceId;

TEST(DeviceId, MadeOnceKeptPrivatelyAndStable)
{
    const fs::path dir = zorvo::test::FreshTestFolder("zorvo-device");
    fs::remove_all(dir);
    const fs::path file = dir / "zorvo-bowling" / "device-id";
    DeviceId::SetFile(file);
    const std::string id = DeviceId::Get();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    struct stat st
    {
    };
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    DeviceId::SetFile(file); // a new run reads the same id
    EXPECT_EQ(DeviceId::Get(), id);

    // The file still exists here, so this passes only if Get judges the content too.
    std::ofstream(file) << "../../not-an-id\n"; // damaged: replaced by a fresh one
    DeviceId::SetFile(file);
    const std::string fresh = DeviceId::Get();
    EXPECT_NE(fresh, id);
    EXPECT_EQ(fresh.size(), 32u);

    DeviceId::SetFile({}); // memory only
    EXPECT_EQ(DeviceId::Get().size(), 32u);
    fs::remove_all(dir);
}
