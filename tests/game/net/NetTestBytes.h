/*
 * Turns bytes into lowercase, space-separated hex and back, so codec tests can compare whole
 * messages as readable text.
 */
#pragma once
// Hex text for byte-exact expectations: "91 0a" <-> {0x91, 0x0a}.

#include "game/codec/MsgValue.h"

#include <cstdio>
#include <string>

namespace zorvo::test
{
inline std::string Hex(const net::Bytes& bytes)
{
    std::string out;
    char buf[4];
    for (const uint8_t b : bytes)
    {
        std::snprintf(buf, sizeof buf, "%02x ", b);
        out += buf;
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

inline net::Bytes FromHex(const std::string& hex)
{
    net::Bytes out;
    // Each step covers two digits and one separator, whatever it is; a single digit left at the
    // end is ignored.
    for (size_t i = 0; i + 1 < hex.size(); i += 3)
        out.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}
} // namespace zorvo::test
