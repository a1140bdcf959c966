// Schema primitives: the odd string rule, numbers read as 32-bit floats, little-endian widths, bounds.

#include "game/codec/SchemaCodec.h"
#include "tests/game/net/NetTestBytes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zorvo::net;
using zorvo::test::FromHex;
using zorvo::test::Hex;

namespace
{
// Decodes one number and also checks that no byte is left, so a prefix read with the wrong width
// fails even if the value happens to match.
float Number(const std::string& hex)
{
    const Bytes b = FromHex(hex);
    SchemaReader r(b.data(), b.size());
    const float v = r.ReadNumber();
    EXPECT_TRUE(r.AtEnd()) << hex;
    return v;
}

// Does not check for the end, because an unknown prefix gives an empty string and leaves the
// following bytes unread. SchemaError passes through to the caller.
std::string String(const std::string& hex)
{
    const Bytes b = FromHex(hex);
    SchemaReader r(b.data(), b.size());
    return r.ReadString();
}
} // namespace

TEST(SchemaCodec, NumbersAreReadAsFloats)
{
    // The prefixes are those of MessagePack, but the payload is little-endian: cd 2c 01 is 0x012c,
    // or 300. The values listed are exact in a 32-bit float, so plain equality is enough.
    const std::pair<const char*, float> cases[] = {
        {"05", 5.0f},
        {"ff", -1.0f},
        {"e0", -32.0f},
        {"cc c8", 200.0f},
        {"cd 2c 01", 300.0f},
        {"ce 70 11 01 00", 70000.0f},
        {"d0 80", -128.0f},
        {"d1 00 80", -32768.0f},
        {"d2 ff ff ff ff", -1.0f},
        {"ca 00 00 c0 3f", 1.5f},
        {"cb 00 00 00 00 00 00 f8 3f", 1.5f},
        {"cf 00 00 00 00 01 00 00 00", 4294967296.0f},
        {"d3 fe ff ff ff ff ff ff ff", -2.0f},
    };
    for (const auto& [hex, value] : cases)
        EXPECT_EQ(Number(hex), value) << hex;
    // An unknown prefix yields NaN instead of an exception, and only the prefix byte is consumed.
    EXPECT_TRUE(std::isnan(Number("c4")));
}

TEST(SchemaCodec, StringLengthsFollowThePrefixRule)
{
    // The low five bits hold the length, a3 & 1f = 3. The prefixes d9, da and db put it in the
    // next one, two or four bytes instead, lowest byte first.
    EXPECT_EQ(String("a3 61 62 63"), "abc");
    EXPECT_EQ(String("d9 03 61 62 63"), "abc");
    EXPECT_EQ(String("da 03 00 61 62 63"), "abc");
    EXPECT_EQ(String("db 03 00 00 00 61 62 63"), "abc");
    EXPECT_EQ(String("03 61 62 63"), "abc"); // p & 0x1f for any prefix up to 0xbf
    EXPECT_EQ(String("c4 61"), "");          // any other prefix: length 0
    // Lengths larger than the frame fail before anything is copied.
    for (const char* hex : {"db ff ff ff ff 61", "da 10 00 61", "a5 61 62", "d9"})
        EXPECT_THROW(String(hex), SchemaError) << hex;
}

TEST(SchemaCodec, WriterAndReaderAgree)
{
    SchemaWriter w;
    // Forty characters do not fit the five-bit length, whose maximum is 31, so this string needs a
    // separate length byte while "hi" does not.
    w.WriteString(std::string(40, 'x'));
    w.WriteString("hi");
    // The values sit on the borders between encodings: 127 and -32 are the last that fit a single
    // byte, and -33, 256 and 65536 each need a wider form.
    for (const double n : {0.0, 127.0, -32.0, -33.0, 255.0, 256.0, 65536.0, -40000.0, 1.5, 0.1})
        w.WriteNumber(n);
    w.WriteInt16(-2);
    w.WriteUInt32(0xA1B2C3D4u);
    w.WriteFloat64(2.5);
    w.WriteInt64(-3);
    const Bytes b = w.Take();
    SchemaReader r(b.data(), b.size());
    EXPECT_EQ(r.ReadString(), std::string(40, 'x'));
    EXPECT_EQ(r.ReadString(), "hi");
    for (const double n : {0.0, 127.0, -32.0, -33.0, 255.0, 256.0, 65536.0, -40000.0, 1.5, 0.1})
        EXPECT_EQ(r.ReadNumber(), static_cast<float>(n));
    // Fixed-width values carry no prefix, so reads must repeat the order and types of the writes.
    EXPECT_EQ(r.ReadInt16(), -2);
    EXPECT_EQ(r.ReadUInt32(), 0xA1B2C3D4u);
    EXPECT_EQ(r.ReadFloat64(), 2.5);
    EXPECT_EQ(r.ReadInt64(), -3);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_THROW(r.ReadByte(), SchemaError);
    EXPECT_EQ(Hex(
                  []
                  {
                      SchemaWriter s;
                      s.WriteNumber(300);
                      s.WriteUInt16(0x0102);
                      return s.Take();
                  }()),
              "cd 2c 01 02 01");
}

TEST(SchemaCodec, ReflectionOfOneTypeIsItsFullState)
{
    ReflectionDesc reflection;
    reflection.types.push_back({0, {{"x", "number", std::nullopt}}});
    reflection.rootType = 0;
    // Array fields give length, change count and item index: 00 01 01 00 opens type 0. Inside it,
    // 00 00 is its id and 01 01 01 00 opens its one field, named "x" (a1 78) with type "number".
    // The two c1 close field and type, 01 00 is the root type and the last c1 ends the message.
    EXPECT_EQ(Hex(EncodeReflection(reflection)),
              "00 01 01 00 00 00 01 01 01 00 00 a1 78 01 a6 6e 75 6d 62 65 72 c1 c1 01 00 c1");
}
