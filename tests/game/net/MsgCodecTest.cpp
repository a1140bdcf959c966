// The message codec: integer forms, the cmd/data envelope, decoding limits, conversions, result texts.

#include "game/codec/GameMessage.h"
#include "game/codec/MsgConvert.h"
#include "game/codec/MsgValue.h"
#include "game/codec/ZorvoPacket.h"
#include "tests/game/net/NetTestBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace zorvo::net;
using zorvo::test::FromHex;
using zorvo::test::Hex;
using namespace zorvo::ZorvoSocket;

namespace
{
// A failed decode is only recorded, not thrown, so the caller goes on with whatever r.value holds;
// the failure message gives the hex and the decoder's error.
MsgValue Decoded(const std::string& hex)
{
    const Bytes b = FromHex(hex);
    const MsgDecodeResult r = DecodeMsgPack(b.data(), b.size());
    EXPECT_TRUE(r.ok) << hex << ": " << r.error;
    return r.value;
}
} // namespace

TEST(MsgCodec, IntegersTakeTheirShortestSignedOrUnsignedForm)
{
    struct Case
    {
        MsgValue value;
        const char* bytes;
    };
    // Int values stay in the signed forms and UInt values in the unsigned ones, so the same number
    // can differ on the wire. Int(128) does not fit d0, which ends at 127, and takes two bytes as
    // d1 00 80, while UInt(128) fits the one byte of cc 80. From 0 to 127 both kinds give the same
    // single byte.
    const Case cases[] = {
        {MsgValue::Int(0), "00"},
        {MsgValue::Int(127), "7f"},
        {MsgValue::Int(-1), "ff"},
        {MsgValue::Int(-32), "e0"},
        {MsgValue::Int(-33), "d0 df"},
        {MsgValue::Int(-128), "d0 80"},
        {MsgValue::Int(128), "d1 00 80"},
        {MsgValue::Int(200), "d1 00 c8"},
        {MsgValue::Int(300), "d1 01 2c"},
        {MsgValue::Int(-129), "d1 ff 7f"},
        {MsgValue::Int(32768), "d2 00 00 80 00"},
        {MsgValue::Int(-2147483648ll), "d2 80 00 00 00"},
        {MsgValue::Int(4294967296ll), "d3 00 00 00 01 00 00 00 00"},
        {MsgValue::UInt(127), "7f"},
        {MsgValue::UInt(128), "cc 80"},
        {MsgValue::UInt(300), "cd 01 2c"},
        {MsgValue::UInt(70000), "ce 00 01 11 70"},
        {MsgValue::UInt(4294967295u), "ce ff ff ff ff"},
        {MsgValue(true), "c3"},
        {MsgValue(), "c0"},
        {MsgValue::String(std::nullopt), "c0"},
        {MsgValue("abc"), "a3 61 62 63"},
        {MsgValue::Float32(1.5f), "ca 3f c0 00 00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(EncodeMsgPack(c.value)), c.bytes) << c.value.ToDebugString();
}

TEST(MsgCodec, FloatsKeepTheirFloatFormsEvenWhenWholeOrAtTheIntegerLimits)
{
    struct Case
    {
        MsgValue value;
        const char* bytes;
    };
    // Whole numbers must not shrink to integers: 1.0 stays ca or cb. The large values sit at the
    // integer limits, -2^63 being the lowest int64 and 2^64 one past the highest uint64, where a
    // conversion to integer and back would be fragile.
    const Case cases[] = {
        {MsgValue::Float32(0.0f), "ca 00 00 00 00"},
        {MsgValue::Float32(1.0f), "ca 3f 80 00 00"},
        {MsgValue::Float32(-0x1p63f), "ca df 00 00 00"},
        {MsgValue::Float32(0x1p64f), "ca 5f 80 00 00"},
        {MsgValue::Float64(0.0), "cb 00 00 00 00 00 00 00 00"},
        {MsgValue::Float64(1.0), "cb 3f f0 00 00 00 00 00 00"},
        {MsgValue::Float64(-0x1p63), "cb c3 e0 00 00 00 00 00 00"},
        {MsgValue::Float64(0x1p64), "cb 43 f0 00 00 00 00 00 00"},
    };
    for (const Case& c : cases)
    {
        const Bytes bytes = EncodeMsgPack(c.value);
        EXPECT_EQ(Hex(bytes), c.bytes) << c.value.ToDebugString();
        const MsgDecodeResult back = DecodeMsgPack(bytes.data(), bytes.size());
        ASSERT_TRUE(back.ok);
        // The kind is compared as well as the number, because 1.0 read back at the wrong width
        // would still pass the AsDouble check.
        EXPECT_EQ(back.value.GetKind(), c.value.GetKind());
        EXPECT_EQ(back.value.AsDouble(), c.value.AsDouble());
    }
}

TEST(MsgCodec, MessagesKeepCmdThenDataAndTheirKeyOrder)
{
    // Without a payload the message is a map of one pair (81): the data key is left out, not sent
    // as nil.
    EXPECT_EQ(Hex(EncodeMsgPack(MakeMessage(ZorvoPacket::RQ_LOBBY_ENTER))), "81 a3 63 6d 64 64");
    // An empty map is still a payload, so the message has two pairs (82) and ends in 80. The
    // command 650 is 0x028a in the signed d1 form.
    EXPECT_EQ(Hex(EncodeMsgPack(MakeMessage(ZorvoPacket::RQ_LOBBY_TUT_COMPLETE, MsgValue::EmptyMap()))),
              "82 a3 63 6d 64 d1 02 8a a4 64 61 74 61 80");
    const MsgValue equip = MakeMessage(ZorvoPacket::RQ_LOBBY_EQUIP_BOWL,
                                       MsgValue::Map{{"bowl", IntValue(10101)}, {"equip", IntValue(1)}});
    EXPECT_EQ(Hex(EncodeMsgPack(equip)),
              "82 a3 63 6d 64 d1 01 2c a4 64 61 74 61 82 a4 62 6f 77 6c d1 27 75 a5 65 71 75 69 70 01");
}

TEST(MsgCodec, DecodesMapsInWireOrderAndRoundTrips)
{
    // Reads as z: 1, a: [false, 1.5], m: empty map. The keys are out of alphabetical order on
    // purpose, so a container that sorts them would fail the index checks below.
    const MsgValue v = Decoded("83 a1 7a 01 a1 61 92 c2 cb 3f f8 00 00 00 00 00 00 a1 6d 80");
    ASSERT_TRUE(v.IsMap());
    ASSERT_EQ(v.AsMap().size(), 3u);
    EXPECT_EQ(v.AsMap()[0].first, "z");
    EXPECT_EQ(v.AsMap()[1].first, "a");
    EXPECT_EQ(v.AsMap()[2].first, "m");
    EXPECT_EQ(v.Find("a")->AsArray()[1].AsDouble(), 1.5);
    // The pointer and the size come from two separate encodings. Both temporaries live to the end
    // of the full expression, and the sizes agree as long as encoding the same value gives the
    // same bytes.
    EXPECT_EQ(DecodeMsgPack(EncodeMsgPack(v).data(), EncodeMsgPack(v).size()).value, v);
    EXPECT_EQ(Decoded("d0 df"), MsgValue::Int(-33));
    EXPECT_EQ(Decoded("cd 01 2c"), MsgValue::UInt(300));
}

TEST(MsgCodec, RefusesBadOrHostileBytes)
{
    // Limits small enough for a few bytes to break: four nested arrays against a depth of 3, five
    // items against 4, a nine-byte string against 8.
    MsgLimits small;
    small.maxDepth = 3;
    small.maxArrayItems = 4;
    small.maxStringBytes = 8;
    struct Case
    {
        const char* bytes;
        const char* error;
    };
    // The error texts are matched exactly, so rewording one in the decoder means changing it here.
    // "dc ff ff" announces 65535 items and then ends; it must give "size limit" and not
    // "truncated", which means the count is checked before the items are read. "d4 01 02" is a
    // complete extension value, so it is refused for its type and not for its length.
    const Case cases[] = {
        {"91 91 91 91 01", "depth limit"},
        {"95 01 02 03 04 05", "size limit"},
        {"a9 61 61 61 61 61 61 61 61 61", "size limit"},
        {"81 01 02", "map key is not a string"},
        {"d4 01 02", "extension types are not used"},
        {"92 01", "truncated"},
        {"dc ff ff", "size limit"},
        {"01 02", "trailing bytes"},
        {"c1", "malformed"},
    };
    for (const Case& c : cases)
    {
        const Bytes b = FromHex(c.bytes);
        const MsgDecodeResult r = DecodeMsgPack(b.data(), b.size(), small);
        EXPECT_FALSE(r.ok) << c.bytes;
        EXPECT_EQ(r.error, c.error) << c.bytes;
    }
}

TEST(MsgCodec, RefusesAMessageOfTooManyValuesBeforeBuildingIt)
{
    // One array of four arrays of four nils: 21 values, each container within its own limit.
    Bytes nested = FromHex("94");
    for (int i = 0; i < 4; ++i)
        for (const uint8_t b : FromHex("94 c0 c0 c0 c0"))
            nested.push_back(b);
    MsgLimits limits;
    // The limit is inclusive and counts containers as well as leaves: 1 + 4 + 16 = 21 passes at 21
    // and fails at 20.
    limits.maxNodes = 21;
    EXPECT_TRUE(DecodeMsgPack(nested.data(), nested.size(), limits).ok);
    limits.maxNodes = 20;
    const MsgDecodeResult refused = DecodeMsgPack(nested.data(), nested.size(), limits);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "node limit");

    // A megabyte of nils in arrays of the largest allowed size, with the default limits.
    Bytes nils = {0xdc, 0x01, 0x00}; // 256 arrays
    for (int i = 0; i < 256; ++i)
    {
        nils.insert(nils.end(), {0xdc, 0x10, 0x00}); // of 4096 nils
        nils.insert(nils.end(), 4096, 0xc0);
    }
    // The input holds 1 + 256 + 256 * 4096 = 1048833 values. Getting "node limit" here also shows
    // that the default array limit lets 4096 items through.
    EXPECT_EQ(DecodeMsgPack(nils.data(), nils.size()).error, "node limit");
}

TEST(MsgCodec, ConversionsAcceptByMeaningAndRefuseOutOfRange)
{
    EXPECT_EQ(ToUInt32(MsgValue::UInt(20)), 20u);
    EXPECT_EQ(ToUInt32(MsgValue::Float64(20.0)), 20u);
    EXPECT_EQ(ToUInt32(MsgValue::Float32(20.5f)), 20u); // ties to even
    EXPECT_EQ(ToUInt32(MsgValue("4294967295")), 4294967295u);
    // Nil reads as 0, as false further down, and as an absent string, so a nil field is no error
    // for these conversions.
    EXPECT_EQ(ToUInt32(MsgValue()), 0u);
    EXPECT_EQ(ToInt32(MsgValue::Int(-2147483648ll)), -2147483648ll);
    EXPECT_EQ(ToInt32(MsgValue("-17")), -17);
    EXPECT_EQ(ToInt64(MsgValue::Int(INT64_MIN)), INT64_MIN);
    EXPECT_EQ(ToUInt64(MsgValue::UInt(UINT64_MAX)), UINT64_MAX);
    EXPECT_EQ(ToUInt16(MsgValue::UInt(65535)), 65535);
    EXPECT_EQ(ToFloat(MsgValue("2.25")), 2.25f);
    EXPECT_EQ(ToFloat(MsgValue::Int(-3)), -3.0f);
    EXPECT_TRUE(ToBool(MsgValue::UInt(2)));
    EXPECT_FALSE(ToBool(MsgValue()));
    EXPECT_EQ(ToString(MsgValue()), std::nullopt);
    EXPECT_EQ(ToString(MsgValue("x")), "x");

    using Convert = void (*)(const MsgValue&);
    // Lambdas without captures convert to one plain function pointer type, so conversions with
    // different return types fit in one table. The results are discarded because only the throw
    // matters.
    const Convert asUInt = [](const MsgValue& v) { (void)ToUInt32(v); };
    const Convert asInt = [](const MsgValue& v) { (void)ToInt32(v); };
    const Convert asUShort = [](const MsgValue& v) { (void)ToUInt16(v); };
    const Convert asFloat = [](const MsgValue& v) { (void)ToFloat(v); };
    const Convert asBool = [](const MsgValue& v) { (void)ToBool(v); };
    const Convert asString = [](const MsgValue& v) { (void)ToString(v); };
    const Convert asMap = [](const MsgValue& v) { (void)ToRecordMap(v); };
    const Convert asList = [](const MsgValue& v) { (void)ToList(v); };
    // The integer cases lie one step outside each range, such as 65536 for 16 bits and 2147483648
    // for a signed 32. "12a" must not pass as 12, a bool is no number, and the text "1" is no
    // bool. Nil is refused as a record map, unlike in the scalar conversions above, and an empty
    // map does not count as an empty list.
    const std::pair<MsgValue, Convert> refused[] = {
        {MsgValue::Int(-1), asUInt},
        {MsgValue::UInt(4294967296ull), asUInt},
        {MsgValue("12a"), asUInt},
        {MsgValue(""), asUInt},
        {MsgValue(true), asUInt},
        {MsgValue::Float64(NAN), asUInt},
        {MsgValue::UInt(2147483648ull), asInt},
        {MsgValue::Int(-2147483649ll), asInt},
        {MsgValue::UInt(65536), asUShort},
        {MsgValue::Int(-1), asUShort},
        {MsgValue("abc"), asFloat},
        {MsgValue("1"), asBool},
        {MsgValue::UInt(1), asString},
        {MsgValue(), asMap},
        {MsgValue::EmptyMap(), asList},
    };
    // The index names the failing pair, counting from 0: case 5 is the NaN.
    for (size_t i = 0; i < std::size(refused); ++i)
        EXPECT_THROW(refused[i].second(refused[i].first), ConvertError) << "case " << i;
}

TEST(MsgCodec, FieldReaderNamesTheKeyAndKeepsDefaultsForAbsentOptionalKeys)
{
    const MsgValue record(MsgValue::Map{{"a", MsgValue::UInt(3)}, {"b", MsgValue::Int(-1)}});
    const MsgFieldReader in(record);
    // c starts at 9 so that the 0 expected below proves ReadOr wrote to it: an absent optional key
    // resets the target and does not leave its old value.
    uint32_t a = 0, c = 9;
    in.Read("a", a);
    in.ReadOr("c", c);
    EXPECT_EQ(a, 3u);
    EXPECT_EQ(c, 0u);
    uint32_t b = 0;
    // Caught by hand because the text is checked too: the key, a colon, then the reason. FAIL()
    // ends the test if nothing is thrown.
    try
    {
        in.Read("b", b);
        FAIL();
    }
    catch (const ConvertError& e)
    {
        EXPECT_STREQ(e.what(), "b: negative");
    }
    try
    {
        in.Read("missing", b);
        FAIL();
    }
    catch (const ConvertError& e)
    {
        // The first "missing" is the key asked for, the second is the reason.
        EXPECT_STREQ(e.what(), "missing: missing");
    }
    // A value that is not a map is refused on construction, before any field is read.
    EXPECT_THROW(MsgFieldReader{MsgValue::EmptyArray()}, ConvertError);
}

TEST(MsgCodec, CommandOfAReceivedMessage)
{
    struct Case
    {
        MsgValue cmd;
        std::optional<uint16_t> expected;
    };
    // Stricter than ToUInt32, which takes a whole Float64: here 81.0 gives no command. Digits in a
    // string count, and a nil cmd is command 0, which is not the same as no command.
    const Case cases[] = {
        {MsgValue::UInt(101), 101},
        {MsgValue::Int(11), 11},
        {MsgValue("10000"), 10000},
        {MsgValue(), 0},
        {MsgValue::UInt(65536), std::nullopt},
        {MsgValue::Int(-1), std::nullopt},
        {MsgValue("ping"), std::nullopt},
        {MsgValue::Float64(81.0), std::nullopt},
        {MsgValue(true), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadCommand(MsgValue(MsgValue::Map{{"cmd", c.cmd}, {"data", MsgValue()}})), c.expected)
            << c.cmd.ToDebugString();
    // An absent cmd key gives no command at all, unlike the nil one above.
    EXPECT_EQ(ReadCommand(MsgValue(MsgValue::Map{{"data", MsgValue()}})), std::nullopt);
    EXPECT_EQ(ReadCommand(MsgValue::EmptyArray()), std::nullopt);
    // A nil payload and an absent one stay distinct: the first gives a pointer to a nil value, the
    // second a null pointer.
    const MsgValue withData = MakeMessage(81, MsgValue());
    ASSERT_NE(MessageData(withData), nullptr);
    EXPECT_TRUE(MessageData(withData)->IsNil());
    EXPECT_EQ(MessageData(MakeMessage(ZorvoPacket::NT_PING)), nullptr);
}

TEST(MsgCodec, ResultTextsAreMemberNamesOrDigits)
{
    EXPECT_EQ(ResultText(42), "RESPONSE_OUT_OF_GOLD");
    EXPECT_EQ(ResultText(41), "RESPONSE_OUT_OF_COIN");
    EXPECT_EQ(ResultText(ZorvoPacket::ED_PACKET), "ED_PACKET");
    // No member has the value 99, so the number itself is the text; negative values keep their
    // sign.
    EXPECT_EQ(ResultText(99), "99");
    EXPECT_EQ(ResultText(-5), "-5");
    EXPECT_EQ(ZorvoPacketFromValue(30000), ZorvoPacket::NT_USER_ANOTHER_LOGIN);
    // A number without a member gives no packet, so callers must test the result before using it.
    EXPECT_EQ(ZorvoPacketFromValue(12), std::nullopt);
    EXPECT_STREQ(ZorvoPacketName(ZorvoPacket::NT_GAME_CHEAT_TUT_RECORD), "NT_GAME_CHEAT_TUT_RECORD");
}
