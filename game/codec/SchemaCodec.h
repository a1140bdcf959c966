#pragma once
// The binary encoding of room state objects (serializer id "schema"): markers, primitives and the
// state-class description the server sends on joining; shared by the client and the server
// (zorvo_net_codec). The client's decoder of whole objects is game/net/client/Schema.h.
//
// An object is a run of fields, each its index byte and its value, ended by END_OF_STRUCTURE:
//   NIL before an index removes that field; TYPE_ID and a type id before an object choose its class.
//   "string"   prefix p: p <= 0xbf gives length p & 0x1f (so only a fixstr a0..bf means what it says);
//              d9, da, db give a 1, 2 or 4 byte length; any other prefix gives 0; then the UTF-8 bytes.
//              The writer emits a0|len below 32, else d9/da/db, which every reader of this rule reads.
//   "number"   MessagePack-like: a byte below 0x80 is itself; ca float32; cb float64; cc..cf uint8..64;
//              d0..d3 int8..64; e0..ff is p - 256; any other prefix is NaN. Read as a 32-bit float.
//   "boolean", "int8".."uint64", "float32", "float64": fixed width, little-endian.
//   "array":   index byte, new length (number), count of changed items (number), then per item its
//              index (number) [INDEX_CHANGE, previous index] and the item.
//   "map":     index byte, count of changed entries (number), then per entry [NIL] [INDEX_CHANGE,
//              previous position] key (number = position in the old key list, else string) and item.
//
// SchemaReader reads with bounds checks: running past the end throws SchemaError, and a 2- or 4-byte
// string length is checked against the bytes left before anything is copied.

#include "game/codec/MsgValue.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zorvo::ZorvoSocket::Schema
{
// Marker bytes. Looked up by name: keep as written.
enum class SPEC : uint8_t
{
    NIL = 0xC0,
    END_OF_STRUCTURE = 0xC1,
    INDEX_CHANGE = 0xD4,
    TYPE_ID = 0xD5,
};
} // namespace zorvo::ZorvoSocket::Schema

namespace zorvo::net
{
class SchemaError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class SchemaReader
{
public:
    SchemaReader(const uint8_t* data, size_t size, size_t offset = 0)
        : m_data(data), m_size(size), m_offset(offset)
    {
    }

    // Collection entries one read may carry (far above any room's state): past it the read throws,
    // so no message makes the receiver build or walk an unbounded collection.
    static constexpr size_t kMaxEntries = 4096;
    void CountEntry()
    {
        if (++m_entries > kMaxEntries)
            throw SchemaError("too many collection entries in one message");
    }

    size_t Offset() const { return m_offset; }
    size_t Size() const { return m_size; }
    bool AtEnd() const { return m_offset >= m_size; }
    // The byte at the read position, not consumed; throws at the end.
    uint8_t Peek() const;
    uint8_t ReadByte();
    void Skip(size_t n);

    // Looks without consuming: false at the end.
    bool IsNil() const;
    bool IsIndexChange() const;
    bool IsEndOfStructure() const;
    bool IsTypeId() const;
    bool IsNumber() const; // below 0x80, or ca..d3

    std::string ReadString();
    float ReadNumber();
    bool ReadBoolean() { return ReadByte() != 0; }
    int8_t ReadInt8() { return static_cast<int8_t>(ReadByte()); }
    uint8_t ReadUInt8() { return ReadByte(); }
    int16_t ReadInt16() { return static_cast<int16_t>(ReadLE(2)); }
    uint16_t ReadUInt16() { return static_cast<uint16_t>(ReadLE(2)); }
    int32_t ReadInt32() { return static_cast<int32_t>(ReadLE(4)); }
    uint32_t ReadUInt32() { return static_cast<uint32_t>(ReadLE(4)); }
    int64_t ReadInt64() { return static_cast<int64_t>(ReadLE(8)); }
    uint64_t ReadUInt64() { return ReadLE(8); }
    float ReadFloat32();
    double ReadFloat64();

private:
    uint64_t ReadLE(size_t n);
    void Need(size_t n) const;

    const uint8_t* m_data;
    size_t m_size;
    size_t m_offset;
    size_t m_entries = 0;
};

class SchemaWriter
{
public:
    Bytes& Out() { return m_out; }
    Bytes Take() { return std::move(m_out); }

    void WriteByte(uint8_t b) { m_out.push_back(b); }
    void WriteMarker(ZorvoSocket::Schema::SPEC marker) { m_out.push_back(static_cast<uint8_t>(marker)); }
    void WriteString(std::string_view s);
    // The shortest exact form: a small integer as itself, other integers in the smallest integer form,
    // anything else as float32 when exact, else float64.
    void WriteNumber(double v);
    void WriteBoolean(bool b) { WriteByte(b ? 1 : 0); }
    void WriteInt8(int8_t v) { WriteByte(static_cast<uint8_t>(v)); }
    void WriteUInt8(uint8_t v) { WriteByte(v); }
    void WriteInt16(int16_t v) { WriteLE(static_cast<uint16_t>(v), 2); }
    void WriteUInt16(uint16_t v) { WriteLE(v, 2); }
    void WriteInt32(int32_t v) { WriteLE(static_cast<uint32_t>(v), 4); }
    void WriteUInt32(uint32_t v) { WriteLE(v, 4); }
    void WriteInt64(int64_t v) { WriteLE(static_cast<uint64_t>(v), 8); }
    void WriteUInt64(uint64_t v) { WriteLE(v, 8); }
    void WriteFloat32(float v);
    void WriteFloat64(double v);

private:
    void WriteLE(uint64_t v, size_t n);
    Bytes m_out;
};

// The description of the server's state classes, sent as the handshake of JOIN_ROOM.
struct ReflectionFieldDesc
{
    std::string name;
    std::string type;                      // "number", "string", "ref", "array", "map", ...
    std::optional<uint8_t> referencedType; // type id of the child class of "ref", "array" and "map"
};
struct ReflectionTypeDesc
{
    uint8_t id = 0;
    std::vector<ReflectionFieldDesc> fields; // in index order: field i has index i
};
struct ReflectionDesc
{
    std::vector<ReflectionTypeDesc> types;
    uint8_t rootType = 0;
};

// The handshake bytes of a description, as a full-state encoding of the Reflection class:
// Reflection {0 types: array of ReflectionType, 1 rootType: uint8}, ReflectionType {0 id: uint8,
// 1 fields: array of ReflectionField}, ReflectionField {0 name, 1 type: string, 2 referencedType: uint8}.
Bytes EncodeReflection(const ReflectionDesc& reflection);
} // namespace zorvo::net
