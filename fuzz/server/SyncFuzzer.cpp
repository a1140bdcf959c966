// The sync records a bowler relays through the server: each decoder (a throw, a control sample, a
// snapshot, lists of snapshots and of item pick-ups) on any MessagePack the bytes decode to, then
// sanitised and encoded again as the referee does. A record that decodes and passes its checks must
// encode to a value that decodes to the same record, with every float finite.

#include "game/codec/MsgValue.h"
#include "game/codec/SyncRecords.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
using zorvo::net::MsgValue;

[[noreturn]] void Unsound(const char* what)
{
    std::fprintf(stderr, "sync records unsound: %s\n", what);
    std::abort();
}

template <class Floats> void CheckFinite(const Floats& values, const char* what)
{
    for (const float v : values)
        if (!std::isfinite(v))
            Unsound(what);
}

// Decode, sanitise, encode, decode again: the same record.
template <class Record> void RoundTrip(const MsgValue& value)
{
    Record record;
    if (!record.DecodePacket(value) || !record.Sanitize())
        return;
    CheckFinite(record.v, "a sanitised record keeps a float that is not finite");
    const zorvo::net::Bytes bytes = zorvo::net::EncodeMsgPack(record.EncodePacket());
    const auto again = zorvo::net::DecodeMsgPack(bytes.data(), bytes.size());
    Record back;
    if (!again.ok || !back.DecodePacket(again.value))
        Unsound("a sanitised record does not decode from its own encoding");
    if (back.v != record.v)
        Unsound("a record changes through its encoding");
}

template <class Record> void List(const MsgValue& value)
{
    std::vector<Record> records;
    if (!zorvo::net::DecodeSyncList(value, records))
        return;
    const zorvo::net::Bytes bytes = zorvo::net::EncodeMsgPack(zorvo::net::EncodeSyncList(records));
    const auto again = zorvo::net::DecodeMsgPack(bytes.data(), bytes.size());
    std::vector<Record> back;
    if (!again.ok || !zorvo::net::DecodeSyncList(again.value, back) || back.size() != records.size())
        Unsound("a list does not decode from its own encoding");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const auto decoded = zorvo::net::DecodeMsgPack(data, size);
    if (!decoded.ok)
        return 0;
    RoundTrip<zorvo::net::SyncThrowInfo>(decoded.value);
    RoundTrip<zorvo::net::SyncControlInfo>(decoded.value);
    RoundTrip<zorvo::net::SyncRollSync>(decoded.value);
    List<zorvo::net::SyncRollSync>(decoded.value);
    List<zorvo::net::SyncItemSync>(decoded.value);
    return 0;
}
