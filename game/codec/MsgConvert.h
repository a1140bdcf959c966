#pragma once
// Conversions from decoded message values to the typed fields of records and payloads; shared by the
// client's decoders and the server's validation (zorvo_net_codec). The wire's integer width never
// matters: a value is accepted by what it means, not how it was written.
//
// | target           | accepts                                         | nil   | error when |
// |------------------|-------------------------------------------------|-------|-----------------------------|
// | uint32/int32/    | any integer; a float (rounded to nearest, ties   | 0     | outside the target's range;
// | | int64/uint64/    | to even); a string of decimal digits with an     |       | NaN; any other string;
// bool,| | uint16           | optional sign                                    |       | array, map, binary |
// | float            | any number; a string holding a number            | 0     | any other string or kind |
// | bool             | a boolean; a number (non-zero is true)           | false | any other kind | | string
// | a string                                         | null  | any other kind              | | record map | a
// map                                            | error | any other kind              | | list             |
// an array                                         | error | any other kind              |
//
// Every conversion throws ConvertError; a decoder runs its whole read as one guarded step, so the
// first error ends it (MsgFieldReader below reads a record's keys in order).

#include "game/codec/MsgValue.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zorvo::net
{
class ConvertError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

uint32_t ToUInt32(const MsgValue& v);
int32_t ToInt32(const MsgValue& v);
int64_t ToInt64(const MsgValue& v);
uint64_t ToUInt64(const MsgValue& v);
uint16_t ToUInt16(const MsgValue& v);
float ToFloat(const MsgValue& v);
bool ToBool(const MsgValue& v);
std::optional<std::string> ToString(const MsgValue& v);
const MsgValue::Map& ToRecordMap(const MsgValue& v);
const MsgValue::Array& ToList(const MsgValue& v);

// Reads the keys of one record map. Read() requires the key; ReadOr() leaves the field at 0 (or null,
// or false) when the key is absent, but a present key with a bad value is still an error. Errors name
// the key ("star: negative").
class MsgFieldReader
{
public:
    // Throws ConvertError when value is not a map.
    explicit MsgFieldReader(const MsgValue& value);

    const MsgValue& Required(std::string_view key) const;
    const MsgValue* Optional(std::string_view key) const { return m_map.Find(key); }

    template <class T> void Read(std::string_view key, T& out) const { Convert(key, Required(key), out); }
    template <class T> void ReadOr(std::string_view key, T& out) const
    {
        if (const MsgValue* v = Optional(key))
            Convert(key, *v, out);
        else
            out = T{};
    }

private:
    static void Convert(std::string_view key, const MsgValue& v, uint32_t& out);
    static void Convert(std::string_view key, const MsgValue& v, int32_t& out);
    static void Convert(std::string_view key, const MsgValue& v, int64_t& out);
    static void Convert(std::string_view key, const MsgValue& v, uint64_t& out);
    static void Convert(std::string_view key, const MsgValue& v, uint16_t& out);
    static void Convert(std::string_view key, const MsgValue& v, float& out);
    static void Convert(std::string_view key, const MsgValue& v, bool& out);
    static void Convert(std::string_view key, const MsgValue& v, std::optional<std::string>& out);
    // A null string is read as the empty text.
    static void Convert(std::string_view key, const MsgValue& v, std::string& out);

    const MsgValue& m_map;
};
} // namespace zorvo::net
