#include "server/game/PinsReport.h"

#include "game/codec/MsgConvert.h"
#include "server/ServerLog.h"

#include <bit>

namespace zorvo::server
{
namespace
{
int Count(uint16_t mask)
{
    return std::popcount(static_cast<unsigned>(mask & kRackMask));
}
} // namespace

std::optional<PinsReport> ReadPinsReport(const net::MsgValue* data, int frame, uint16_t standing,
                                         std::string_view what, const std::string& roomId)
{
    int32_t pins = 0;
    int32_t reportedFrame = 0;
    uint16_t remained = 0;
    try
    {
        const net::MsgValue none; // the reader keeps a reference: no temporary may stand in for data
        const net::MsgFieldReader in(data ? *data : none);
        pins = net::ToInt32(in.Required("pins"));
        reportedFrame = net::ToInt32(in.Required("frame"));
        remained = static_cast<uint16_t>(net::ToUInt16(in.Required("remained")) & kRackMask);
    }
    catch (const net::ConvertError& e)
    {
        log::Warn("{} {}: an unreadable pins report refused: {}", what, roomId, e.what());
        return std::nullopt;
    }
    // Standing pins never stand up again, and the count is what the rack lost.
    if (reportedFrame != frame || (remained & ~standing) != 0 || pins != Count(standing) - Count(remained))
    {
        log::Warn("{} {}: an impossible pins report refused ({} down, frame {}, standing {:#x} of {:#x})",
                  what, roomId, pins, reportedFrame, remained, standing);
        return std::nullopt;
    }
    return PinsReport{pins, remained};
}
} // namespace zorvo::server
