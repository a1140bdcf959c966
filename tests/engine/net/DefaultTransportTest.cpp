// The transport game code gets when it names none: made for the current runtime, remade for a later
// one, and left alone once the host (or a test) set its own.

#include "engine/core/Runtime.h"
#include "engine/net/NetTransport.h"
#include "tests/support/FakeTransport.h"

#include <gtest/gtest.h>

using namespace zorvo;
using namespace zorvo::net;

TEST(DefaultTransport, FollowsTheCurrentRuntimeUnlessSet)
{
    NetTransport::SetDefault(nullptr);
    std::shared_ptr<NetTransport> first;
    {
        Runtime a;
        first = NetTransport::DefaultShared();
        EXPECT_EQ(&NetTransport::Default(), first.get());
    }
    {
        Runtime b;
        EXPECT_NE(NetTransport::DefaultShared(), first);
    }
    auto fake = std::make_shared<test::FakeTransport>();
    NetTransport::SetDefault(fake);
    {
        Runtime c;
        EXPECT_EQ(NetTransport::DefaultShared(), fake);
    }
    NetTransport::SetDefault(nullptr);
}
