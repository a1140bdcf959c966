/*
 * Turns the 1-vs-1 sync records into message values and back, and vets decoded ones. Encoding
 * builds a keyed map, with the floats packed by one shared helper; decoding runs inside Guard,
 * which turns a conversion error into false. Decoding checks only form, so Sanitize has to follow
 * it before the numbers are used; item records have no such step. The list templates apply the
 * per-record methods element by element.
 */
#include "game/codec/SyncRecords.h"

#include "game/codec/MsgConvert.h"

#include <algorithm>
#include <cmath>

namespace zorvo::net
{
namespace
{
template <size_t N> MsgValue FloatArray(const std::array<float, N>& values)
{
    MsgValue::Array out;
    out.reserve(N);
    for (const float f : values)
        out.push_back(MsgValue::Float32(f));
    return MsgValue(std::move(out));
}

// Reads `v` into the fixed array; throws ConvertError on a surplus element or a bad value.
template <size_t N> void ReadFloats(const MsgValue& value, std::array<float, N>& out)
{
    // The size is checked before the first write, so ten floats for a nine-slot array leave the
    // array untouched, while a bad element at index 4 leaves slots 0 to 3 already replaced. A
    // shorter list leaves the remaining slots as they were, which means zero only in a fresh
    // record.
    const MsgValue::Array& list = ToList(value);
    if (list.size() > N)
        throw ConvertError("v: more than " + std::to_string(N) + " elements");
    for (size_t i = 0; i < list.size(); ++i)
        out[i] = ToFloat(list[i]);
}

template <size_t N> bool AllFinite(const std::array<float, N>& values)
{
    return std::all_of(values.begin(), values.end(), [](float f) { return std::isfinite(f); });
}

// Only ConvertError becomes false; other exceptions pass through. Nothing is rolled back: a
// snapshot with a bad `v` has already taken its new Id and f.
template <class F> bool Guard(F&& read)
{
    try
    {
        read();
        return true;
    }
    catch (const ConvertError&)
    {
        return false;
    }
}
} // namespace

MsgValue SyncControlInfo::EncodePacket() const
{
    return MsgValue(MsgValue::Map{{"k", MsgValue::UInt(kind)}, {"v", FloatArray(v)}});
}

bool SyncControlInfo::DecodePacket(const MsgValue& in)
{
    return Guard(
        [&]
        {
            const MsgFieldReader reader(in);
            kind = ToUInt16(reader.Required("k"));
            ReadFloats(reader.Required("v"), v);
        });
}

bool SyncControlInfo::Sanitize()
{
    if (kind != kMove && kind != kSpin)
        return false;
    if (kind == kMove)
    {
        // The second slot carries nothing; only the position and dt must be real numbers.
        if (!std::isfinite(v[0]) || !std::isfinite(v[2]))
            return false;
        v[1] = kNothing;
    }
    else
    {
        if (!AllFinite(v))
            return false;
        // Out-of-range aim is pulled in, not refused: power 1.5 and ratio -2 become 1 and -1.
        v[0] = std::clamp(v[0], 0.0f, 1.0f);
        v[1] = std::clamp(v[1], -1.0f, 1.0f);
    }
    // A negative dt becomes 0 for both kinds, so a sample cannot run time backwards.
    v[2] = std::max(v[2], 0.0f);
    return true;
}

MsgValue SyncThrowInfo::EncodePacket() const
{
    return MsgValue(MsgValue::Map{{"v", FloatArray(v)}});
}

bool SyncThrowInfo::DecodePacket(const MsgValue& in)
{
    return Guard(
        [&]
        {
            const MsgFieldReader reader(in);
            ReadFloats(reader.Required("v"), v);
        });
}

bool SyncThrowInfo::Sanitize()
{
    return AllFinite(v);
}

// Id and f are not compared, so two snapshots of a resting body taken at different steps count as
// equal.
bool SyncRollSync::IsEqual(const SyncRollSync& other) const
{
    for (size_t i = 0; i < v.size(); ++i)
        if (std::fabs(v[i] - other.v[i]) > 0.001f)
            return false;
    return true;
}

MsgValue SyncRollSync::EncodePacket() const
{
    return MsgValue(MsgValue::Map{{"i", MsgValue::UInt(Id)}, {"f", MsgValue::UInt(f)}, {"v", FloatArray(v)}});
}

bool SyncRollSync::DecodePacket(const MsgValue& in)
{
    return Guard(
        [&]
        {
            const MsgFieldReader reader(in);
            Id = ToUInt16(reader.Required("i"));
            f = ToUInt16(reader.Required("f"));
            ReadFloats(reader.Required("v"), v);
        });
}

bool SyncRollSync::Sanitize()
{
    if (Id > kLastPinId || !AllFinite(v))
        return false;
    // Summed in double because the square of a large finite float can overflow a float. Four
    // components of 1 give length 2, so each becomes 0.5.
    const double length =
        std::sqrt(double(v[3]) * v[3] + double(v[4]) * v[4] + double(v[5]) * v[5] + double(v[6]) * v[6]);
    if (length < 1e-6)
    {
        v[3] = v[4] = v[5] = 0;
        v[6] = 1;
    }
    else
        for (size_t i = 3; i <= 6; ++i)
            v[i] = static_cast<float>(v[i] / length);
    return true;
}

MsgValue SyncItemSync::EncodePacket() const
{
    return MsgValue(MsgValue::Map{{"i", MsgValue::UInt(Id)}, {"f", MsgValue::UInt(f)}});
}

bool SyncItemSync::DecodePacket(const MsgValue& in)
{
    return Guard(
        [&]
        {
            const MsgFieldReader reader(in);
            Id = ToUInt16(reader.Required("i"));
            f = ToUInt16(reader.Required("f"));
        });
}

template <class Record> bool DecodeSyncList(const MsgValue& in, std::vector<Record>& out)
{
    if (!in.IsArray())
        return false;
    for (const MsgValue& element : in.AsArray())
    {
        // A new record per element keeps values of the previous one from filling the gaps of a
        // short `v`. Results are appended, so what the caller already had in `out` stays in front.
        Record record;
        if (!record.DecodePacket(element))
            return false;
        out.push_back(record);
    }
    return true;
}

template <class Record> MsgValue EncodeSyncList(const std::vector<Record>& records)
{
    MsgValue::Array out;
    out.reserve(records.size());
    for (const Record& r : records)
        out.push_back(r.EncodePacket());
    return MsgValue(std::move(out));
}

// The template bodies live in this source file, so other sources can link only against the record
// types instantiated here; a new record type needs its own pair of lines.
template bool DecodeSyncList(const MsgValue&, std::vector<SyncRollSync>&);
template bool DecodeSyncList(const MsgValue&, std::vector<SyncItemSync>&);
template MsgValue EncodeSyncList(const std::vector<SyncRollSync>&);
template MsgValue EncodeSyncList(const std::vector<SyncItemSync>&);
} // namespace zorvo::net
