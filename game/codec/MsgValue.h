#pragma once
// The game's wire codec, shared by the client and the server (target zorvo_net_codec: no engine, no
// game data, standard library and msgpack-cxx only).
//
// MsgValue is one dynamically typed MessagePack value as the game messages carry it. Maps keep their
// entries in insertion order and have string keys. Integers remember how they are to be written:
//   - Int(v):  the shortest *signed* form: fixint for -32..127, else int8, int16, int32 or int64
//              (so 300 is d1 01 2c, 200 is d1 00 c8, -33 is d0 df);
//   - UInt(v): the shortest *unsigned* form: fixint up to 127, else uint8, uint16, uint32 or uint64.
// Decoded integers come back as UInt when the wire held a non-negative value and as Int otherwise;
// readers never care which (see MsgConvert.h). Floats remember their width the same way.
//
// Encoding:  Bytes bytes; EncodeMsgPack(value, bytes);           // appends
// Decoding:  MsgDecodeResult r = DecodeMsgPack(data, size);      // never throws
//            r.ok, r.value, r.error ("depth limit", "trailing bytes", ...), r.consumed
// The decoder takes limits (MsgLimits) on depth, string/binary size and array/map counts, and refuses
// map keys that are not strings. Every byte from the network goes through it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zorvo::net
{
using Bytes = std::vector<uint8_t>;

class MsgValue
{
public:
    enum class Kind
    {
        Nil,
        Bool,
        Int,     // signed, written in the shortest signed form
        UInt,    // unsigned, written in the shortest unsigned form
        Float32, // written as float 32 (ca)
        Float64, // written as float 64 (cb)
        String,
        Binary,
        Array,
        Map
    };
    using Array = std::vector<MsgValue>;
    using Entry = std::pair<std::string, MsgValue>;
    using Map = std::vector<Entry>; // insertion order; Set replaces in place

    MsgValue() = default; // nil
    MsgValue(std::nullptr_t) {}
    MsgValue(bool b) : m_kind(Kind::Bool), m_data(b) {}
    MsgValue(const char* s) : m_kind(Kind::String), m_data(std::string(s ? s : "")) {}
    MsgValue(std::string s) : m_kind(Kind::String), m_data(std::move(s)) {}
    MsgValue(std::string_view s) : m_kind(Kind::String), m_data(std::string(s)) {}
    MsgValue(Array a) : m_kind(Kind::Array), m_data(std::make_shared<Array>(std::move(a))) {}
    MsgValue(Map m) : m_kind(Kind::Map), m_data(std::make_shared<Map>(std::move(m))) {}

    static MsgValue Int(int64_t v);
    static MsgValue UInt(uint64_t v);
    static MsgValue Float32(float v);
    static MsgValue Float64(double v);
    static MsgValue Binary(Bytes b);
    // A null string becomes nil.
    static MsgValue String(const std::optional<std::string>& s) { return s ? MsgValue(*s) : MsgValue(); }
    static MsgValue EmptyMap() { return MsgValue(Map{}); }
    static MsgValue EmptyArray() { return MsgValue(Array{}); }

    Kind GetKind() const { return m_kind; }
    bool IsNil() const { return m_kind == Kind::Nil; }
    bool IsBool() const { return m_kind == Kind::Bool; }
    bool IsInteger() const { return m_kind == Kind::Int || m_kind == Kind::UInt; }
    bool IsFloat() const { return m_kind == Kind::Float32 || m_kind == Kind::Float64; }
    bool IsNumber() const { return IsInteger() || IsFloat(); }
    bool IsString() const { return m_kind == Kind::String; }
    bool IsBinary() const { return m_kind == Kind::Binary; }
    bool IsArray() const { return m_kind == Kind::Array; }
    bool IsMap() const { return m_kind == Kind::Map; }

    // Raw accessors; the kind must match (checked by assert).
    bool AsBool() const;
    int64_t AsInt() const;   // Kind::Int
    uint64_t AsUInt() const; // Kind::UInt
    double AsDouble() const; // Float32 or Float64
    const std::string& AsString() const;
    const Bytes& AsBinary() const;
    const Array& AsArray() const;
    Array& AsArray();
    const Map& AsMap() const;
    Map& AsMap();

    // Map helpers (the value must be a map). Find gives null when the key is absent.
    const MsgValue* Find(std::string_view key) const;
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    // Sets key: replaces an existing entry in place, else appends.
    void Set(std::string key, MsgValue value);

    // Deep equality; the integer and float kinds must match too (Int 5 != UInt 5).
    bool operator==(const MsgValue& other) const;

    // A short readable form for logs and test failures ({"cmd":300,"data":{...}}); binary as <n bytes>.
    std::string ToDebugString() const;

private:
    Kind m_kind = Kind::Nil;
    // Collections are shared pointers so values copy cheaply; they are copied on write by Set/As*.
    std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, std::shared_ptr<Bytes>,
                 std::shared_ptr<Array>, std::shared_ptr<Map>>
        m_data;

    // The number and binary kinds: one kind, the variant's matching alternative.
    template <class T> MsgValue(Kind kind, T data) : m_kind(kind), m_data(std::move(data)) {}
    void Unshare();
};

// Limits for decoding outside bytes. Counts are per container; sizes are per string or binary.
struct MsgLimits
{
    size_t maxDepth = 32;
    size_t maxArrayItems = 4096;
    size_t maxMapEntries = 1024;
    size_t maxStringBytes = 64 * 1024;
    size_t maxBinaryBytes = 256 * 1024;
    size_t maxNodes = 65536; // values in the whole message, containers and their items alike
};

struct MsgDecodeResult
{
    bool ok = false;
    MsgValue value;
    size_t consumed = 0; // bytes read on success
    std::string error;   // why decoding failed (never echoes the bytes)
};

// Appends the MessagePack form of value to out.
void EncodeMsgPack(const MsgValue& value, Bytes& out);
Bytes EncodeMsgPack(const MsgValue& value);

// Decodes exactly one value from data[0, size). With requireAll, bytes left after the value fail the
// decode ("trailing bytes").
MsgDecodeResult DecodeMsgPack(const uint8_t* data, size_t size, const MsgLimits& limits = {},
                              bool requireAll = true);
} // namespace zorvo::net
