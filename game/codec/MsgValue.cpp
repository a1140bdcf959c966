/*
 * Holds a message value of one kind and carries it to and from MessagePack bytes. Encoding walks
 * the value recursively; msgpack-cxx writes most kinds, and two helpers append the floats to the
 * same byte vector. Decoding counts the nodes in the raw bytes, lets the library unpack them under
 * its size and depth limits, and then copies its objects into MsgValues that own their data.
 * Arrays and maps sit behind shared pointers, and their mutable accessors first copy a container
 * that is shared.
 */
#include "game/codec/MsgValue.h"

#include <msgpack.hpp>

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <limits>

namespace zorvo::net
{
namespace
{
// A msgpack-cxx output stream over a byte vector.
struct ByteSink
{
    // Refers to the caller's vector. The packer writes through without a buffer of its own, so the
    // float helpers can append between two packer calls and the order holds.
    Bytes& out;
    void write(const char* data, size_t size) { out.insert(out.end(), data, data + size); }
};

// Chooses the width by hand, because the library's general integer packing writes positive numbers
// in unsigned forms: 300 has to go out as d1 01 2c and not as cd 01 2c.
void PackSigned(msgpack::packer<ByteSink>& pk, int64_t v)
{
    // This range takes a single byte, so the int 8 branch after it is left with -128 to -33.
    if (v >= -32 && v <= 127)
        pk.pack_int8(static_cast<int8_t>(v)); // a fixint byte for this range
    else if (v >= std::numeric_limits<int8_t>::min() && v <= std::numeric_limits<int8_t>::max())
        pk.pack_fix_int8(static_cast<int8_t>(v));
    else if (v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max())
        pk.pack_fix_int16(static_cast<int16_t>(v));
    else if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
        pk.pack_fix_int32(static_cast<int32_t>(v));
    else
        pk.pack_fix_int64(v);
}

// The float forms with their bits as they are: the library's float packing writes whole-valued
// floats as integers (a peer reading a float then finds an integer) and converts out of range
// values unchecked.
void PackFloat32(Bytes& out, float f)
{
    const auto bits = std::bit_cast<uint32_t>(f);
    out.push_back(0xca);
    // Highest byte first, as MessagePack wants it: 1.0f has the bits 3f800000 and goes out as ca
    // 3f 80 00 00.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(bits >> shift));
}

void PackFloat64(Bytes& out, double d)
{
    const auto bits = std::bit_cast<uint64_t>(d);
    out.push_back(0xcb);
    for (int shift = 56; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(bits >> shift));
}

// pk must write into out, since the float cases go past the packer. The recursion goes as deep as
// the value is nested and sets no limit itself.
void Pack(msgpack::packer<ByteSink>& pk, Bytes& out, const MsgValue& v)
{
    switch (v.GetKind())
    {
    case MsgValue::Kind::Nil:
        pk.pack_nil();
        break;
    case MsgValue::Kind::Bool:
        v.AsBool() ? pk.pack_true() : pk.pack_false();
        break;
    case MsgValue::Kind::Int:
        PackSigned(pk, v.AsInt());
        break;
    case MsgValue::Kind::UInt:
        pk.pack_uint64(v.AsUInt()); // msgpack-cxx picks the shortest unsigned form
        break;
    case MsgValue::Kind::Float32:
        PackFloat32(out, static_cast<float>(v.AsDouble()));
        break;
    case MsgValue::Kind::Float64:
        PackFloat64(out, v.AsDouble());
        break;
    case MsgValue::Kind::String:
    {
        const std::string& s = v.AsString();
        // The header announces the length and the body is bare bytes, so both must be given the
        // same size or a reader loses its place.
        pk.pack_str(static_cast<uint32_t>(s.size()));
        pk.pack_str_body(s.data(), static_cast<uint32_t>(s.size()));
        break;
    }
    case MsgValue::Kind::Binary:
    {
        const Bytes& b = v.AsBinary();
        pk.pack_bin(static_cast<uint32_t>(b.size()));
        pk.pack_bin_body(reinterpret_cast<const char*>(b.data()), static_cast<uint32_t>(b.size()));
        break;
    }
    case MsgValue::Kind::Array:
        // The header promises this many values, and each call below must write exactly one.
        pk.pack_array(static_cast<uint32_t>(v.AsArray().size()));
        for (const MsgValue& item : v.AsArray())
            Pack(pk, out, item);
        break;
    case MsgValue::Kind::Map:
        pk.pack_map(static_cast<uint32_t>(v.AsMap().size()));
        for (const auto& [key, item] : v.AsMap())
        {
            // Entries go out in the order the map holds them, and a repeated key is written as
            // often as it is there.
            pk.pack_str(static_cast<uint32_t>(key.size()));
            pk.pack_str_body(key.data(), static_cast<uint32_t>(key.size()));
            Pack(pk, out, item);
        }
        break;
    }
}

// Counts the values of the first message in the bytes without building any; false when there are
// more than `maxNodes`. Bytes that end early or hold reserved types pass: the decoder refuses them.
bool WithinNodeLimit(const uint8_t* data, size_t size, size_t maxNodes)
{
    // A counter takes the place of recursion: each value read takes one off and adds its children.
    // For 92 01 02 it goes from 1 to 2, 1 and 0, and three nodes are counted.
    uint64_t pending = 1; // values still to read
    size_t nodes = 0;
    size_t at = 0;
    // Reads a big-endian length at the cursor; the caller must have checked that width bytes are
    // left.
    auto big = [&](size_t width) -> uint64_t
    {
        uint64_t v = 0;
        for (size_t i = 0; i < width; ++i)
            v = (v << 8) | data[at + i];
        return v;
    };
    while (pending > 0)
    {
        if (at >= size)
            return true;
        // Stops at the first value over the limit, so the work is bounded by maxNodes and not by
        // what a header claims.
        if (++nodes > maxNodes)
            return false;
        --pending;
        const uint8_t b = data[at++];
        // Each marker sets what follows it: skip is payload bytes to step over, width is the size
        // of a length field, children is the number of values inside.
        uint64_t skip = 0;
        size_t width = 0;
        uint64_t children = 0;
        if (b <= 0x7f || b >= 0xe0 || (b >= 0xc0 && b <= 0xc3))
        {
            // fixint, nil, bool: the byte is the whole value
        }
        else if (b >= 0x80 && b <= 0x8f)
            children = 2u * (b & 0x0fu);
        else if (b >= 0x90 && b <= 0x9f)
            children = b & 0x0fu;
        else if (b >= 0xa0 && b <= 0xbf)
            skip = b & 0x1fu;
        else if (b >= 0xc4 && b <= 0xc6) // bin 8, 16, 32
            width = size_t{1} << (b - 0xc4);
        else if (b >= 0xc7 && b <= 0xc9) // ext 8, 16, 32 and their type byte
        {
            width = size_t{1} << (b - 0xc7);
            // The type byte comes on top of the length added below: c7 03 has a width of 1 and a
            // length of 3, so skip ends as 4.
            skip = 1;
        }
        else if (b == 0xca || b == 0xcb)
            skip = b == 0xca ? 4 : 8;
        else if (b >= 0xcc && b <= 0xd3) // uint and int 8 to 64
            skip = uint64_t{1} << ((b - 0xcc) % 4);
        else if (b >= 0xd4 && b <= 0xd8) // fixext 1 to 16 and the type byte
            skip = 1 + (uint64_t{1} << (b - 0xd4));
        else if (b >= 0xd9 && b <= 0xdb) // str 8, 16, 32
            width = size_t{1} << (b - 0xd9);
        else // array or map 16, 32
            width = b == 0xdc || b == 0xde ? 2 : 4;
        if (width > 0)
        {
            // at never goes beyond size, so this subtraction and the one below cannot wrap.
            if (size - at < width)
                return true;
            // For dc 00 03 this gives 3 children, for de 00 03 it gives 6, a key and a value for
            // each entry, and for d9 05 it gives 5 bytes to skip.
            const uint64_t n = big(width);
            at += width;
            if (b == 0xdc || b == 0xdd)
                children = n;
            else if (b == 0xde || b == 0xdf)
                children = 2 * n;
            else
                skip += n;
        }
        if (skip > size - at)
            return true;
        at += static_cast<size_t>(skip);
        // Needs 64 bits, as one map 32 header can claim twice 4294967295 children.
        pending += children;
    }
    return true;
}

// Carries a fixed text out of the recursion in FromObject. It is no std::exception, so
// DecodeMsgPack needs its own catch for it.
struct ConvertFailure
{
    const char* why;
};

// Copies the library's objects, which live only as long as their handle, into values that own
// their data. The depth is bounded because the unpacking has already enforced its limit.
MsgValue FromObject(const msgpack::object& o)
{
    switch (o.type)
    {
    case msgpack::type::NIL:
        return MsgValue();
    case msgpack::type::BOOLEAN:
        return MsgValue(o.via.boolean);
    case msgpack::type::POSITIVE_INTEGER:
        // The library reports every number from zero up as positive, whichever form it was packed
        // in. Int(5) therefore comes back as UInt(5), and operator== finds the two different.
        return MsgValue::UInt(o.via.u64);
    case msgpack::type::NEGATIVE_INTEGER:
        return MsgValue::Int(o.via.i64);
    case msgpack::type::FLOAT32:
        // The library keeps both float widths in f64; narrowing a widened float gives the same
        // number back.
        return MsgValue::Float32(static_cast<float>(o.via.f64));
    case msgpack::type::FLOAT64:
        return MsgValue::Float64(o.via.f64);
    case msgpack::type::STR:
        return MsgValue(std::string(o.via.str.ptr, o.via.str.size));
    case msgpack::type::BIN:
        return MsgValue::Binary(Bytes(o.via.bin.ptr, o.via.bin.ptr + o.via.bin.size));
    case msgpack::type::ARRAY:
    {
        MsgValue::Array items;
        // The items have been unpacked by now, so this size is a real count and not just a
        // header's claim.
        items.reserve(o.via.array.size);
        for (uint32_t i = 0; i < o.via.array.size; ++i)
            items.push_back(FromObject(o.via.array.ptr[i]));
        return MsgValue(std::move(items));
    }
    case msgpack::type::MAP:
    {
        MsgValue::Map entries;
        entries.reserve(o.via.map.size);
        for (uint32_t i = 0; i < o.via.map.size; ++i)
        {
            const msgpack::object_kv& kv = o.via.map.ptr[i];
            // One key of another type refuses the whole message, not just its entry.
            if (kv.key.type != msgpack::type::STR)
                throw ConvertFailure{"map key is not a string"};
            // Repeated keys are kept as they came, and Find then gives the first.
            entries.emplace_back(std::string(kv.key.via.str.ptr, kv.key.via.str.size), FromObject(kv.val));
        }
        return MsgValue(std::move(entries));
    }
    default:
        throw ConvertFailure{"extension types are not used"};
    }
}

void AppendJsonString(std::string& out, const std::string& s)
{
    out += '"';
    for (const char c : s)
    {
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += c;
        }
        else if (static_cast<unsigned char>(c) < 0x20)
        {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
            out += buf;
        }
        else
            out += c;
    }
    out += '"';
}

void AppendDebug(std::string& out, const MsgValue& v)
{
    switch (v.GetKind())
    {
    case MsgValue::Kind::Nil:
        out += "nil";
        break;
    case MsgValue::Kind::Bool:
        out += v.AsBool() ? "true" : "false";
        break;
    case MsgValue::Kind::Int:
        out += std::to_string(v.AsInt());
        break;
    case MsgValue::Kind::UInt:
        out += std::to_string(v.AsUInt());
        break;
    case MsgValue::Kind::Float32:
    case MsgValue::Kind::Float64:
    {
        char buf[32];
        // Keeps six significant digits, so the text is for reading and not for parsing back:
        // 1234567.0 shows as 1.23457e+06.
        std::snprintf(buf, sizeof buf, "%g", v.AsDouble());
        out += buf;
        break;
    }
    case MsgValue::Kind::String:
        AppendJsonString(out, v.AsString());
        break;
    case MsgValue::Kind::Binary:
        out += "<" + std::to_string(v.AsBinary().size()) + " bytes>";
        break;
    case MsgValue::Kind::Array:
    {
        out += '[';
        bool first = true;
        for (const MsgValue& item : v.AsArray())
        {
            if (!first)
                out += ',';
            first = false;
            AppendDebug(out, item);
        }
        out += ']';
        break;
    }
    case MsgValue::Kind::Map:
    {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : v.AsMap())
        {
            if (!first)
                out += ',';
            first = false;
            AppendJsonString(out, key);
            out += ':';
            AppendDebug(out, item);
        }
        out += '}';
        break;
    }
    }
}
} // namespace

// The kind decides the wire form even for a positive number: Int(200) is packed as d1 00 c8 and
// UInt(200) as cc c8.
MsgValue MsgValue::Int(int64_t v)
{
    return MsgValue(Kind::Int, v);
}

MsgValue MsgValue::UInt(uint64_t v)
{
    return MsgValue(Kind::UInt, v);
}

MsgValue MsgValue::Float32(float v)
{
    // Both float kinds are stored as a double, and only the kind remembers the width for the
    // encoder.
    return MsgValue(Kind::Float32, static_cast<double>(v));
}

MsgValue MsgValue::Float64(double v)
{
    return MsgValue(Kind::Float64, v);
}

MsgValue MsgValue::Binary(Bytes b)
{
    return MsgValue(Kind::Binary, std::make_shared<Bytes>(std::move(b)));
}

bool MsgValue::AsBool() const
{
    // Callers must check the kind first, here and in the accessors below. With asserts compiled
    // out, std::get still throws when the stored type is another one.
    assert(m_kind == Kind::Bool);
    return std::get<bool>(m_data);
}

int64_t MsgValue::AsInt() const
{
    assert(m_kind == Kind::Int);
    return std::get<int64_t>(m_data);
}

uint64_t MsgValue::AsUInt() const
{
    assert(m_kind == Kind::UInt);
    return std::get<uint64_t>(m_data);
}

double MsgValue::AsDouble() const
{
    assert(IsFloat());
    return std::get<double>(m_data);
}

const std::string& MsgValue::AsString() const
{
    assert(m_kind == Kind::String);
    return std::get<std::string>(m_data);
}

const Bytes& MsgValue::AsBinary() const
{
    assert(m_kind == Kind::Binary);
    return *std::get<std::shared_ptr<Bytes>>(m_data);
}

const MsgValue::Array& MsgValue::AsArray() const
{
    assert(m_kind == Kind::Array);
    return *std::get<std::shared_ptr<Array>>(m_data);
}

MsgValue::Array& MsgValue::AsArray()
{
    assert(m_kind == Kind::Array);
    Unshare();
    return *std::get<std::shared_ptr<Array>>(m_data);
}

const MsgValue::Map& MsgValue::AsMap() const
{
    assert(m_kind == Kind::Map);
    return *std::get<std::shared_ptr<Map>>(m_data);
}

MsgValue::Map& MsgValue::AsMap()
{
    assert(m_kind == Kind::Map);
    Unshare();
    return *std::get<std::shared_ptr<Map>>(m_data);
}

// Copy on write: a container with more than one holder is cloned before it is handed out for
// changes, so the other holders do not see them.
void MsgValue::Unshare()
{
    if (auto* a = std::get_if<std::shared_ptr<Array>>(&m_data); a && a->use_count() > 1)
        *a = std::make_shared<Array>(**a);
    else if (auto* m = std::get_if<std::shared_ptr<Map>>(&m_data); m && m->use_count() > 1)
        *m = std::make_shared<Map>(**m);
}

// Searches from the front. The pointer leads into the map itself, so it must not be used after
// entries are added or the map is gone.
const MsgValue* MsgValue::Find(std::string_view key) const
{
    if (m_kind != Kind::Map)
        return nullptr;
    for (const auto& [k, v] : AsMap())
        if (k == key)
            return &v;
    return nullptr;
}

void MsgValue::Set(std::string key, MsgValue value)
{
    // The mutable accessor comes first, so a shared map is cloned before the search and v is this
    // value's own entry.
    Map& entries = AsMap();
    for (auto& [k, v] : entries)
        if (k == key)
        {
            // Overwriting keeps the entry's place and a new key goes last, so setting cmd again
            // does not move it on the wire.
            v = std::move(value);
            return;
        }
    entries.emplace_back(std::move(key), std::move(value));
}

bool MsgValue::operator==(const MsgValue& other) const
{
    // The kinds must match before the numbers count, so Float32(1) and Float64(1) differ.
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind)
    {
    case Kind::Nil:
        return true;
    case Kind::Binary:
        // Compares the contents, here and for arrays and maps; comparing m_data would compare the
        // pointers.
        return AsBinary() == other.AsBinary();
    case Kind::Array:
        return AsArray() == other.AsArray();
    case Kind::Map:
        return AsMap() == other.AsMap();
    default:
        // A float that is NaN is unequal even to itself, and so is a container that holds one.
        return m_data == other.m_data;
    }
}

std::string MsgValue::ToDebugString() const
{
    std::string out;
    AppendDebug(out, *this);
    return out;
}

// Appends without clearing, so several values can be written into one buffer in turn.
void EncodeMsgPack(const MsgValue& value, Bytes& out)
{
    ByteSink sink{out};
    msgpack::packer<ByteSink> pk(sink);
    Pack(pk, out, value);
}

Bytes EncodeMsgPack(const MsgValue& value)
{
    Bytes out;
    EncodeMsgPack(value, out);
    return out;
}

MsgDecodeResult DecodeMsgPack(const uint8_t* data, size_t size, const MsgLimits& limits, bool requireAll)
{
    MsgDecodeResult result;
    if (size == 0)
    {
        result.error = "empty";
        return result;
    }
    // maxBinaryBytes is passed twice, for binary and for extension data; extensions that stay
    // within it are refused later by FromObject.
    const msgpack::unpack_limit limit(limits.maxArrayItems, limits.maxMapEntries, limits.maxStringBytes,
                                      limits.maxBinaryBytes, limits.maxBinaryBytes, limits.maxDepth);
    // Must run before the unpacking, which allocates as it reads: the library's limits hold for
    // each container alone, and many nested ones could still add up.
    if (!WithinNodeLimit(data, size, limits.maxNodes))
    {
        result.error = "node limit";
        return result;
    }
    size_t offset = 0;
    try
    {
        // The handle owns the memory of the unpacked objects, so FromObject has to finish before
        // it goes out of scope. offset ends just behind the first value.
        const msgpack::object_handle handle =
            msgpack::unpack(reinterpret_cast<const char*>(data), size, offset, nullptr, nullptr, limit);
        if (requireAll && offset != size)
        {
            result.error = "trailing bytes";
            return result;
        }
        result.value = FromObject(handle.get());
        // Without requireAll other bytes may follow, and consumed tells the caller where they
        // start.
        result.consumed = offset;
        result.ok = true;
    }
    catch (const msgpack::depth_size_overflow&)
    {
        // This type derives from size_overflow, so its catch has to stand first or the depth text
        // would never be given.
        result.error = "depth limit";
    }
    catch (const msgpack::size_overflow&)
    {
        result.error = "size limit";
    }
    catch (const msgpack::insufficient_bytes&)
    {
        result.error = "truncated";
    }
    catch (const ConvertFailure& failure)
    {
        result.error = failure.why;
    }
    catch (const std::exception&)
    {
        // Takes whatever else the library throws, and a failed allocation too, so the caller gets
        // an error text and no exception.
        result.error = "malformed";
    }
    return result;
}
} // namespace zorvo::net
