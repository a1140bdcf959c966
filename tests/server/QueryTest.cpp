/*
 * Checks how request targets are split and decoded, and which ones are refused. ParseTarget yields
 * a path and parameters; ParseSocketTarget yields the process, room and session of a room socket.
 * Both return an empty result for a bad target, never a partly filled one.
 */
#include "server/Query.h"

#include <gtest/gtest.h>

namespace zorvo::server
{
namespace
{
TEST(QueryTest, TargetsSplitIntoDecodedPathAndParameters)
{
    const auto t = ParseTarget("/auth?firebase=ab&device_os_ver=Linux%206.1%20&country=&timezone&a+b=c%2Bd");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->path, "/auth");
    ASSERT_EQ(t->params.size(), 5u);
    EXPECT_EQ(t->Get("firebase"), "ab");
    EXPECT_EQ(t->Get("device_os_ver"), "Linux 6.1 ");
    // An empty value and a key without "=" both read as an empty string, which differs from the
    // empty result for a missing key.
    EXPECT_EQ(t->Get("country"), "");
    EXPECT_EQ(t->Get("timezone"), "");
    EXPECT_EQ(t->Get("a b"), "c+d");
    EXPECT_FALSE(t->Get("missing"));
    EXPECT_EQ(ParseTarget("/x?k=1&k=2")->Get("k"), "2");
    EXPECT_EQ(ParseTarget("/a%2Fb")->path, "/a/b");
}

TEST(QueryTest, MalformedTargetsAreRefusedWhole)
{
    std::string manyParams = "/x?";
    // The loop runs kMaxParams + 1 times, one pair over the limit.
    for (std::size_t i = 0; i <= kMaxParams; ++i)
        manyParams += "k=v&";
    for (const std::string& bad : {std::string(), std::string("auth"), std::string("/x?k=%"),
                                   std::string("/x?k=%4"), std::string("/x?k=%zz"), std::string("/x?k=%00"),
                                   std::string("/%"), "/" + std::string(kMaxTarget, 'a'), manyParams})
        EXPECT_FALSE(ParseTarget(bad)) << bad.substr(0, 40);
}
TEST(QueryTest, RoomSocketTargetsNameProcessRoomAndSession)
{
    const auto t = ParseSocketTarget("/proc1/room%2D1?sessionId=abc");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->processId, "proc1");
    EXPECT_EQ(t->roomId, "room-1");
    EXPECT_EQ(t->sessionId, "abc");
    // The last target is refused for its session of 65 characters.
    for (const std::string& bad :
         {std::string("/proc/room"), std::string("/proc/room?sessionId="), std::string("/room?sessionId=a"),
          std::string("//room?sessionId=a"), std::string("/proc/?sessionId=a"),
          std::string("/a/b/c?sessionId=a"), "/p/r?sessionId=" + std::string(65, 's')})
        EXPECT_FALSE(ParseSocketTarget(bad)) << bad;
}
} // namespace
} // namespace zorvo::server
