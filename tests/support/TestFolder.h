#pragma once
// Scratch folders for tests that touch real files.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace zorvo::test
{
// "<temp>/<prefix>-<pid>-<test name>", a folder of the running test alone (parallel test processes
// and earlier tests never share it), with whatever an earlier run left there removed. Not created.
inline std::filesystem::path FreshTestFolder(std::string_view prefix)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    return dir;
}
} // namespace zorvo::test
