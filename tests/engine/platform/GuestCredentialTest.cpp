/*
 * Covers the guest secret in two stages: SetFile and Get create, reread and replace the secret in
 * one file, and ClaimFirstFree picks which file a running game may use. A claim lasts as long as
 * its lock descriptor stays open, so the tests close descriptors to play a game that quits. The
 * current file is static state and is reset before the folder is removed.
 */
#include "engine/platform/GuestCredential.h"
#include "engine/platform/DeviceId.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using zorvo::platform::DeviceId;
using zorvo::platform::GuestCredential;

TEST(GuestCredential, A256BitSecretMadeOnceKeptPrivatelyApartFromTheDeviceId)
{
    const fs::path dir = zorvo::test::FreshTestFolder("zorvo-guest");
    fs::remove_all(dir);
    const fs::path file = dir / "zorvo-bowling" / "guest-credential";
    GuestCredential::SetFile(file);
    const std::string credential = GuestCredential::Get();
    EXPECT_EQ(credential.size(), 64u);
    EXPECT_EQ(credential.find_first_not_of("0123456789abcdef"), std::string::npos);
    struct stat st
    {
    };
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    GuestCredential::SetFile(file); // a new run signs in as the same guest
    EXPECT_EQ(GuestCredential::Get(), credential);

    DeviceId::SetFile(dir / "zorvo-bowling" / "device-id");
    // The 32-character device id would fit inside the 64-character secret, so the search proves
    // that one is not built from the other.
    EXPECT_EQ(credential.find(DeviceId::Get()), std::string::npos);

    // The first 32 characters are still valid hex, so length is the only ground for rejecting
    // them.
    std::ofstream(file) << credential.substr(0, 32) << "\n"; // too short: replaced
    GuestCredential::SetFile(file);
    EXPECT_NE(GuestCredential::Get(), credential);
    EXPECT_EQ(GuestCredential::Get().size(), 64u);

    EXPECT_TRUE(GuestCredential::DefaultFile().value_or(fs::path()).string().find("guest-credential") !=
                std::string::npos);
    GuestCredential::SetFile({});
    DeviceId::SetFile({});
    fs::remove_all(dir);
}

TEST(GuestCredential, ASecondGameOnTheMachineClaimsAGuestOfItsOwnAndTheFirstFreeOneAfterAnExit)
{
    const fs::path dir = zorvo::test::FreshTestFolder("zorvo-guest-claim");
    fs::remove_all(dir);
    const fs::path base = dir / "zorvo-bowling" / "guest-credential";

    // With a limit of 3 the candidates are the base name, then the suffixes -2 and -3. The results
    // keep their locks, which is why a fourth claim gets nothing.
    const auto first = GuestCredential::ClaimFirstFree(base, 3);
    const auto second = GuestCredential::ClaimFirstFree(base, 3);
    const auto third = GuestCredential::ClaimFirstFree(base, 3);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->file, base);
    EXPECT_EQ(second->file.filename(), "guest-credential-2");
    EXPECT_EQ(third->file.filename(), "guest-credential-3");
    EXPECT_FALSE(GuestCredential::ClaimFirstFree(base, 3)); // all held: the caller keeps it in memory

    GuestCredential::SetFile(first->file);
    const std::string one = GuestCredential::Get();
    GuestCredential::SetFile(second->file);
    EXPECT_NE(GuestCredential::Get(), one); // two windows, two players

    ::close(second->lockDescriptor); // the second game quits: the next one takes its guest back
    // The first and third locks are still held, so the only free name is the one with suffix -2.
    const auto again = GuestCredential::ClaimFirstFree(base, 3);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->file, second->file);

    // The second descriptor is left out because it is already closed, and its number may now
    // belong to the newer claim.
    for (int fd : {first->lockDescriptor, third->lockDescriptor, again->lockDescriptor})
        ::close(fd);
    GuestCredential::SetFile({});
    fs::remove_all(dir);
}
