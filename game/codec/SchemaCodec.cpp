/*
 * Reads and writes the primitives of the room state encoding and builds the handshake description
 * from them. SchemaReader moves one offset through a bounded buffer, and its reads go through
 * Need, which throws SchemaError, so code that decodes outside bytes has to be ready to catch it.
 * The Is... tests only look at the next byte, letting a caller choose a branch before consuming
 * anything. SchemaWriter appends to one growing buffer, and EncodeReflection drives it in a fixed
 * order that forms the layout of the description.
 */
#include "game/codec/SchemaCodec.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace zorvo::net
{
using ZorvoSocket::Schema::SPEC;

void SchemaReader::Need(size_t n) const
{
    // Subtracting, rather than testing m_offset + n > m_size, keeps a huge n from wrapping round;
    // the first test keeps the subtraction itself from going below zero. At offset 6 of 8, n = 2
    // passes and n = 3 throws.
    if (m_offset > m_size || n > m_size - m_offset)
        throw SchemaError("read past the end of the frame");
}

uint8_t SchemaReader::Peek() const
{
    Need(1);
    return m_data[m_offset];
}

uint8_t SchemaReader::ReadByte()
{
    Need(1);
    return m_data[m_offset++];
}

void SchemaReader::Skip(size_t n)
{
    Need(n);
    m_offset += n;
}

bool SchemaReader::IsNil() const
{
    // At the end of the buffer this answers false instead of throwing, as do the other marker
    // tests below, so a loop may ask without checking for the end first.
    return !AtEnd() && m_data[m_offset] == static_cast<uint8_t>(SPEC::NIL);
}
bool SchemaReader::IsIndexChange() const
{
    return !AtEnd() && m_data[m_offset] == static_cast<uint8_t>(SPEC::INDEX_CHANGE);
}
bool SchemaReader::IsEndOfStructure() const
{
    return !AtEnd() && m_data[m_offset] == static_cast<uint8_t>(SPEC::END_OF_STRUCTURE);
}
bool SchemaReader::IsTypeId() const
{
    return !AtEnd() && m_data[m_offset] == static_cast<uint8_t>(SPEC::TYPE_ID);
}
bool SchemaReader::IsNumber() const
{
    if (AtEnd())
        return false;
    const uint8_t p = m_data[m_offset];
    // Below 0x80 the byte is itself the value; 0xCA to 0xD3 are the ten prefixes that have a case
    // in ReadNumber.
    return p < 0x80 || (p >= 0xCA && p <= 0xD3);
}

// n must be at most 8, since a shift by 64 or more is undefined. Need covers all n bytes up front,
// so a truncated number throws without moving the offset.
uint64_t SchemaReader::ReadLE(size_t n)
{
    Need(n);
    uint64_t v = 0;
    // The first byte is the lowest: 2c 01 gives 0x2c + (0x01 << 8) = 300. Widening before the
    // shift keeps the upper bytes from being lost in an int.
    for (size_t i = 0; i < n; ++i)
        v |= static_cast<uint64_t>(m_data[m_offset + i]) << (8 * i);
    m_offset += n;
    return v;
}

float SchemaReader::ReadFloat32()
{
    const uint32_t bits = ReadUInt32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

double SchemaReader::ReadFloat64()
{
    const uint64_t bits = ReadUInt64();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

std::string SchemaReader::ReadString()
{
    const uint8_t prefix = ReadByte();
    size_t length = 0;
    // Short strings hold their length in the low five bits of the prefix: a5 & 1f is 5.
    if (prefix <= 0xBF)
        length = prefix & 0x1F;
    else if (prefix == 0xD9)
        length = ReadUInt8();
    else if (prefix == 0xDA)
        length = ReadUInt16();
    else if (prefix == 0xDB)
        length = ReadUInt32();
    // Checked before the string is built, so a false length of up to 4 GB throws instead of
    // allocating or reading beyond the buffer.
    Need(length);
    std::string s(reinterpret_cast<const char*>(m_data + m_offset), length);
    m_offset += length;
    return s;
}

// Whatever the wire form, the result is a float, so integers beyond 2^24 may be rounded: 16777217
// comes back as 16777216.
float SchemaReader::ReadNumber()
{
    const uint8_t p = ReadByte();
    if (p < 0x80)
        return static_cast<float>(p);
    switch (p)
    {
    case 0xCA:
        return ReadFloat32();
    case 0xCB:
        return static_cast<float>(ReadFloat64());
    case 0xCC:
        return static_cast<float>(ReadUInt8());
    case 0xCD:
        return static_cast<float>(ReadUInt16());
    case 0xCE:
        return static_cast<float>(ReadUInt32());
    case 0xCF:
        return static_cast<float>(ReadUInt64());
    case 0xD0:
        return static_cast<float>(ReadInt8());
    case 0xD1:
        return static_cast<float>(ReadInt16());
    case 0xD2:
        return static_cast<float>(ReadInt32());
    case 0xD3:
        return static_cast<float>(ReadInt64());
    default:
        break;
    }
    // Negative fixint: ff is 255 - 256 = -1 and e0 is -32.
    if (p >= 0xE0)
        return static_cast<float>(static_cast<int>(p) - 256);
    // A prefix that starts no number gives NaN rather than an exception, with only that one byte
    // consumed; callers that need a real number must test for it.
    return std::numeric_limits<float>::quiet_NaN();
}

void SchemaWriter::WriteLE(uint64_t v, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        m_out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void SchemaWriter::WriteFloat32(float v)
{
    uint32_t bits;
    // Copies the bit pattern, with no numeric conversion: 1.0f is 0x3f800000 and goes out as 00 00
    // 80 3f.
    std::memcpy(&bits, &v, sizeof bits);
    WriteLE(bits, 4);
}

void SchemaWriter::WriteFloat64(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    WriteLE(bits, 8);
}

void SchemaWriter::WriteString(std::string_view s)
{
    const size_t n = s.size();
    // Up to 31 bytes the length fits into the prefix itself, so 5 gives a5 and 31 gives bf; 32
    // would spill into the next bit, hence the separate length forms below.
    if (n < 32)
        WriteByte(static_cast<uint8_t>(0xA0 | n));
    else if (n <= 0xFF)
    {
        WriteByte(0xD9);
        WriteUInt8(static_cast<uint8_t>(n));
    }
    else if (n <= 0xFFFF)
    {
        WriteByte(0xDA);
        WriteUInt16(static_cast<uint16_t>(n));
    }
    else
    {
        WriteByte(0xDB);
        WriteUInt32(static_cast<uint32_t>(n));
    }
    m_out.insert(m_out.end(), s.begin(), s.end());
}

void SchemaWriter::WriteNumber(double v)
{
    // Only whole numbers below 9.0e15 take the integer forms. That bound lies under 2^53, where a
    // double still holds every integer exactly, so the cast to int64_t is exact and in range.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9.0e15)
    {
        const int64_t i = static_cast<int64_t>(v);
        if (i >= 0 && i < 0x80)
            return WriteByte(static_cast<uint8_t>(i));
        if (i < 0 && i >= -32)
            return WriteByte(static_cast<uint8_t>(i + 256));
        if (i >= 0)
        {
            // The comma runs both calls in order, prefix first and payload second. The narrowest
            // fit wins: 200 takes cc, 300 takes cd and 70000 takes ce.
            if (i <= 0xFF)
                return WriteByte(0xCC), WriteUInt8(static_cast<uint8_t>(i));
            if (i <= 0xFFFF)
                return WriteByte(0xCD), WriteUInt16(static_cast<uint16_t>(i));
            if (i <= 0xFFFFFFFFll)
                return WriteByte(0xCE), WriteUInt32(static_cast<uint32_t>(i));
            return WriteByte(0xCF), WriteUInt64(static_cast<uint64_t>(i));
        }
        // Only values below -32 get this far, so testing the lower limit of each type is enough:
        // -33 takes d0 and -200 takes d1.
        if (i >= std::numeric_limits<int8_t>::min())
            return WriteByte(0xD0), WriteInt8(static_cast<int8_t>(i));
        if (i >= std::numeric_limits<int16_t>::min())
            return WriteByte(0xD1), WriteInt16(static_cast<int16_t>(i));
        if (i >= std::numeric_limits<int32_t>::min())
            return WriteByte(0xD2), WriteInt32(static_cast<int32_t>(i));
        return WriteByte(0xD3), WriteInt64(i);
    }
    const float f = static_cast<float>(v);
    // Four bytes are used only if narrowing loses nothing: 0.5 takes ca, 0.1 takes cb. NaN never
    // equals itself, so it needs its own test to get the short form.
    if (static_cast<double>(f) == v || std::isnan(v))
        return WriteByte(0xCA), WriteFloat32(f);
    WriteByte(0xCB);
    WriteFloat64(v);
}

Bytes EncodeReflection(const ReflectionDesc& reflection)
{
    SchemaWriter w;
    // Reflection.types (index 0): an array of ReflectionType, every item new.
    w.WriteByte(0);
    // The count goes out twice, and the fields array of each type repeats this pattern; an empty
    // list writes two zeros and no items.
    w.WriteNumber(static_cast<double>(reflection.types.size()));
    w.WriteNumber(static_cast<double>(reflection.types.size()));
    for (size_t t = 0; t < reflection.types.size(); ++t)
    {
        const ReflectionTypeDesc& type = reflection.types[t];
        // Each item starts with its index, then its members as index and value, then an end
        // marker. A first field "x" of type "number" starts 00 00 a1 78 01 a6.
        w.WriteNumber(static_cast<double>(t));
        w.WriteByte(0); // ReflectionType.id
        // A bare byte without a number prefix, unlike the counts and indexes; a reader must use
        // the matching byte read.
        w.WriteUInt8(type.id);
        w.WriteByte(1); // ReflectionType.fields
        w.WriteNumber(static_cast<double>(type.fields.size()));
        w.WriteNumber(static_cast<double>(type.fields.size()));
        for (size_t f = 0; f < type.fields.size(); ++f)
        {
            const ReflectionFieldDesc& field = type.fields[f];
            w.WriteNumber(static_cast<double>(f));
            w.WriteByte(0); // ReflectionField.name
            w.WriteString(field.name);
            w.WriteByte(1); // ReflectionField.type
            w.WriteString(field.type);
            // Without a referenced type, index 2 is left out entirely instead of being written as
            // nil or zero, since zero could be a real type id.
            if (field.referencedType)
            {
                w.WriteByte(2); // ReflectionField.referencedType
                w.WriteUInt8(*field.referencedType);
            }
            w.WriteMarker(SPEC::END_OF_STRUCTURE);
        }
        w.WriteMarker(SPEC::END_OF_STRUCTURE);
    }
    w.WriteByte(1); // Reflection.rootType
    w.WriteUInt8(reflection.rootType);
    // Closes the outer structure; the markers inside the loops have already closed each field and
    // each type, so the nesting stays balanced.
    w.WriteMarker(SPEC::END_OF_STRUCTURE);
    return w.Take();
}
} // namespace zorvo::net
