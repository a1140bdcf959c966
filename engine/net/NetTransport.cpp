#include "engine/net/NetTransport.h"

#include "engine/core/Runtime.h"
#include "engine/net/DesktopTransport.h"

namespace zorvo::net
{
namespace
{
std::shared_ptr<NetTransport>& DefaultSlot()
{
    static std::shared_ptr<NetTransport> transport;
    return transport;
}
} // namespace

NetTransport& NetTransport::Default()
{
    std::shared_ptr<NetTransport>& slot = DefaultSlot();
    if (!slot)
        slot = std::make_shared<DesktopTransport>(Runtime::Current().GetMainQueue());
    return *slot;
}

void NetTransport::SetDefault(std::shared_ptr<NetTransport> transport)
{
    DefaultSlot() = std::move(transport);
}
} // namespace zorvo::net
