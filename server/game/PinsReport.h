#pragma once
// A bowler's pins report ({pins, frame, remained}) as both referees take it: read, then checked
// against the rack the server keeps. Racks are masks of pins 1..10 (bit n for pin n).

#include "game/codec/MsgValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvo::server
{
inline constexpr uint16_t kRackMask = 0x7FE; // bits 1..10

struct PinsReport
{
    int pins = 0;
    uint16_t remained = 0; // within kRackMask
};

// The report, when it reads whole and is possible: it is for `frame`, no pin stands up again, and
// the count is what the rack lost. Anything else is logged as "<what> <roomId>: ..." and refused.
std::optional<PinsReport> ReadPinsReport(const net::MsgValue* data, int frame, uint16_t standing,
                                         std::string_view what, const std::string& roomId);
} // namespace zorvo::server
