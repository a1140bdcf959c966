/*
 * Translates between command or result numbers and their names. The table is expanded from the
 * same macro list as the enumeration, so a member added there appears in both without a change
 * here. The lookups share one linear search and differ only in what they return for a number that
 * is no member.
 */
#include "game/codec/ZorvoPacket.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace zorvo::ZorvoSocket
{
namespace
{
struct Member
{
    int32_t value;
    const char* name;
};

// clang-format off
constexpr Member kMembers[] = {
#define ZORVO_PACKET_ROW(name, value) {value, #name},
    ZORVO_PACKET_MEMBERS(ZORVO_PACKET_ROW)
#undef ZORVO_PACKET_ROW
};
// clang-format on

const Member* FindMember(int64_t value)
{
    // Compared as 64-bit, so 4294967316 finds nothing instead of wrapping round to 20 and passing
    // for RESPONSE_OK.
    const auto it = std::find_if(std::begin(kMembers), std::end(kMembers),
                                 [value](const Member& m) { return m.value == value; });
    return it == std::end(kMembers) ? nullptr : it;
}
} // namespace

const char* ZorvoPacketName(ZorvoPacket value)
{
    const Member* m = FindMember(static_cast<int64_t>(value));
    return m ? m->name : nullptr;
}

std::optional<ZorvoPacket> ZorvoPacketFromValue(int64_t value)
{
    if (const Member* m = FindMember(value))
        return static_cast<ZorvoPacket>(m->value);
    return std::nullopt;
}

std::string ResultText(int64_t value)
{
    if (const Member* m = FindMember(value))
        return m->name;
    return std::to_string(value);
}
} // namespace zorvo::ZorvoSocket
