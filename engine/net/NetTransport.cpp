#include "engine/net/NetTransport.h"

#include "engine/core/Runtime.h"
#include "engine/net/DesktopTransport.h"

namespace zorvo::net
{
namespace
{
struct DefaultSlot
{
    std::shared_ptr<NetTransport> transport;
    // Set when the transport was made here on first use: the queue it posts to.
    std::weak_ptr<MainThreadQueue> madeFor;
    bool madeHere = false;
};

DefaultSlot& Slot()
{
    static DefaultSlot slot;
    return slot;
}
} // namespace

std::shared_ptr<NetTransport> NetTransport::DefaultShared()
{
    DefaultSlot& slot = Slot();
    const std::shared_ptr<MainThreadQueue>& queue = Runtime::Current().GetMainQueue();
    // A transport made here follows the current runtime, so a later runtime gets its completions.
    if (!slot.transport || (slot.madeHere && slot.madeFor.lock() != queue))
    {
        slot.transport = std::make_shared<DesktopTransport>(queue);
        slot.madeFor = queue;
        slot.madeHere = true;
    }
    return slot.transport;
}

NetTransport& NetTransport::Default()
{
    return *DefaultShared();
}

void NetTransport::SetDefault(std::shared_ptr<NetTransport> transport)
{
    DefaultSlot& slot = Slot();
    slot.transport = std::move(transport);
    slot.madeFor.reset();
    slot.madeHere = false;
}
} // namespace zorvo::net
