/*
 * Turns decoded message values into typed C++ values and throws ConvertError for what does not
 * fit. The integer targets share one road: ToInteger brings a value to a sign and a 64-bit
 * magnitude, and ToIntegral checks that against the target's range. Floats, booleans, strings and
 * containers have a kind check of their own. MsgFieldReader puts these conversions behind a key
 * lookup and adds the key to the error text.
 */
#include "game/codec/MsgConvert.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace zorvo::net
{
namespace
{
// An integer as sign and magnitude, so every 64-bit value of either sign fits: integers exactly, floats
// rounded, strings of digits parsed; anything else throws.
struct IntegerValue
{
    bool negative = false;
    uint64_t magnitude = 0;
};

IntegerValue ParseDigits(const std::string& s)
{
    IntegerValue r;
    size_t i = 0;
    // The sign is taken off by hand, because from_chars on an unsigned type accepts none. A second
    // sign, as in "+-5", is therefore refused.
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
    {
        r.negative = s[i] == '-';
        ++i;
    }
    if (i == s.size())
        throw ConvertError("not a number");
    const char* first = s.data() + i;
    const char* last = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(first, last, r.magnitude);
    if (ec == std::errc::result_out_of_range)
        throw ConvertError("out of range");
    // The digits must reach the end of the string: "12a" stops at the a and is refused.
    if (ec != std::errc() || ptr != last)
        throw ConvertError("not a number");
    // Lets "-0" through to the unsigned targets, which refuse anything marked negative.
    if (r.magnitude == 0)
        r.negative = false;
    return r;
}

IntegerValue ToInteger(const MsgValue& v)
{
    IntegerValue r;
    switch (v.GetKind())
    {
    case MsgValue::Kind::Nil:
        return r;
    case MsgValue::Kind::UInt:
        r.magnitude = v.AsUInt();
        return r;
    case MsgValue::Kind::Int:
    {
        const int64_t i = v.AsInt();
        r.negative = i < 0;
        // Negating the smallest int64 would overflow, so the value is moved up by one first: for
        // -5, -(-5 + 1) is 4, and 4 + 1 is 5.
        r.magnitude = i < 0 ? static_cast<uint64_t>(-(i + 1)) + 1 : static_cast<uint64_t>(i);
        return r;
    }
    case MsgValue::Kind::Float32:
    case MsgValue::Kind::Float64:
    {
        const double d = std::nearbyint(v.AsDouble());
        // NaN compares false with everything, so it would pass the range check below and reach a
        // cast that has no defined result.
        if (std::isnan(d))
            throw ConvertError("not a number");
        // The upper bound is 2 to the 64th, the first double too large for the magnitude.
        // Infinities end here as well.
        if (d >= 18446744073709551616.0 || d <= -9223372036854775809.0)
            throw ConvertError("out of range");
        r.negative = d < 0;
        r.magnitude = r.negative ? static_cast<uint64_t>(-d) : static_cast<uint64_t>(d);
        if (r.magnitude == 0)
            r.negative = false;
        return r;
    }
    case MsgValue::Kind::String:
        return ParseDigits(v.AsString());
    default:
        // Booleans land here too, so true is not read as 1 by an integer field.
        throw ConvertError("not a number");
    }
}

template <class T> T ToIntegral(const MsgValue& v)
{
    const IntegerValue r = ToInteger(v);
    if (r.negative)
    {
        if constexpr (std::is_unsigned_v<T>)
            throw ConvertError("negative");
        else
        {
            // The magnitude of T's minimum, found without overflow: for int32_t it is 2147483647 +
            // 1 = 2147483648.
            const uint64_t limit = static_cast<uint64_t>(-(std::numeric_limits<T>::min() + 1)) + 1;
            if (r.magnitude > limit)
                throw ConvertError("out of range");
            // Steps through magnitude - 1 so that the minimum itself can be formed: 2147483648
            // gives -2147483647 - 1. The magnitude is at least 1 here, since ToInteger never marks
            // zero as negative.
            return static_cast<T>(-static_cast<int64_t>(r.magnitude - 1) - 1);
        }
    }
    if (r.magnitude > static_cast<uint64_t>(std::numeric_limits<T>::max()))
        throw ConvertError("out of range");
    return static_cast<T>(r.magnitude);
}

[[noreturn]] void Fail(std::string_view key, const ConvertError& e)
{
    throw ConvertError(std::string(key) + ": " + e.what());
}
} // namespace

uint32_t ToUInt32(const MsgValue& v)
{
    return ToIntegral<uint32_t>(v);
}
int32_t ToInt32(const MsgValue& v)
{
    return ToIntegral<int32_t>(v);
}
int64_t ToInt64(const MsgValue& v)
{
    return ToIntegral<int64_t>(v);
}
uint64_t ToUInt64(const MsgValue& v)
{
    return ToIntegral<uint64_t>(v);
}
uint16_t ToUInt16(const MsgValue& v)
{
    return ToIntegral<uint16_t>(v);
}

float ToFloat(const MsgValue& v)
{
    switch (v.GetKind())
    {
    case MsgValue::Kind::Nil:
        return 0.0f;
    case MsgValue::Kind::UInt:
        // A float holds whole numbers exactly only up to 2 to the 24th; 16777217 becomes 16777216.
        return static_cast<float>(v.AsUInt());
    case MsgValue::Kind::Int:
        return static_cast<float>(v.AsInt());
    case MsgValue::Kind::Float32:
    case MsgValue::Kind::Float64:
        return static_cast<float>(v.AsDouble());
    case MsgValue::Kind::String:
    {
        const std::string& s = v.AsString();
        float out = 0.0f;
        const char* first = s.data();
        // from_chars takes a minus but no plus, so a leading plus is stepped over.
        if (!s.empty() && s[0] == '+')
            ++first;
        const auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), out);
        if (s.empty() || ec != std::errc() || ptr != s.data() + s.size())
            throw ConvertError("not a number");
        return out;
    }
    default:
        throw ConvertError("not a number");
    }
}

bool ToBool(const MsgValue& v)
{
    switch (v.GetKind())
    {
    case MsgValue::Kind::Nil:
        return false;
    case MsgValue::Kind::Bool:
        return v.AsBool();
    case MsgValue::Kind::UInt:
        return v.AsUInt() != 0;
    case MsgValue::Kind::Int:
        return v.AsInt() != 0;
    case MsgValue::Kind::Float32:
    case MsgValue::Kind::Float64:
        // NaN differs from zero and so counts as true.
        return v.AsDouble() != 0.0;
    default:
        throw ConvertError("not a boolean");
    }
}

std::optional<std::string> ToString(const MsgValue& v)
{
    if (v.IsNil())
        return std::nullopt;
    if (!v.IsString())
        throw ConvertError("not a string");
    return v.AsString();
}

const MsgValue::Map& ToRecordMap(const MsgValue& v)
{
    if (!v.IsMap())
        throw ConvertError("not a map");
    return v.AsMap();
}

const MsgValue::Array& ToList(const MsgValue& v)
{
    if (!v.IsArray())
        throw ConvertError("not a list");
    return v.AsArray();
}

// Keeps a reference and no copy, so value must outlive the reader.
MsgFieldReader::MsgFieldReader(const MsgValue& value) : m_map(value)
{
    if (!value.IsMap())
        throw ConvertError("not a map");
}

const MsgValue& MsgFieldReader::Required(std::string_view key) const
{
    const MsgValue* v = m_map.Find(key);
    // Only an absent key is an error here; a key that holds nil goes on to the conversion, which
    // turns it into zero, false, null or the empty text.
    if (v == nullptr)
        throw ConvertError(std::string(key) + ": missing");
    return *v;
}

// Makes one overload per target, chosen by the type of the caller's field. When the conversion
// throws, out keeps its old value.
#define ZORVO_CONVERT(Type, Fn)                                                                              \
    void MsgFieldReader::Convert(std::string_view key, const MsgValue& v, Type& out)                         \
    {                                                                                                        \
        try                                                                                                  \
        {                                                                                                    \
            out = Fn(v);                                                                                     \
        }                                                                                                    \
        catch (const ConvertError& e)                                                                        \
        {                                                                                                    \
            Fail(key, e);                                                                                    \
        }                                                                                                    \
    }
ZORVO_CONVERT(uint32_t, ToUInt32)
ZORVO_CONVERT(int32_t, ToInt32)
ZORVO_CONVERT(int64_t, ToInt64)
ZORVO_CONVERT(uint64_t, ToUInt64)
ZORVO_CONVERT(uint16_t, ToUInt16)
ZORVO_CONVERT(float, ToFloat)
ZORVO_CONVERT(bool, ToBool)
ZORVO_CONVERT(std::optional<std::string>, ToString)
#undef ZORVO_CONVERT

void MsgFieldReader::Convert(std::string_view key, const MsgValue& v, std::string& out)
{
    try
    {
        // Nil and the empty string look the same to this caller; a field that must tell them apart
        // has to be read into an optional.
        out = ToString(v).value_or(std::string());
    }
    catch (const ConvertError& e)
    {
        Fail(key, e);
    }
}
} // namespace zorvo::net
