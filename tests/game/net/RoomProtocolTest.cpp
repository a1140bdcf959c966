// Room frames both ways, byte for byte, and the parsers' checks against the frame's length.

#include "game/codec/RoomProtocol.h"
#include "game/codec/GameMessage.h"
#include "tests/game/net/NetTestBytes.h"

#include <gtest/gtest.h>

using namespace zorvo::net;
using zorvo::test::FromHex;
using zorvo::test::Hex;
using zorvo::ZorvoSocket::ZorvoPacket;

TEST(RoomProtocol, ClientFramesAreShortArrays)
{
    EXPECT_EQ(Hex(EncodeJoinAck()), "91 0a");
    EXPECT_EQ(Hex(EncodeLeaveRequest()), "91 0c");
    EXPECT_EQ(Hex(EncodeRoomData(MakeMessage(ZorvoPacket::NT_PING))), "92 0d 81 a3 63 6d 64 50");
}

TEST(RoomProtocol, ServerReadsOnlyTheThreeClientFrames)
{
    struct Case
    {
        const char* bytes;
        bool ok;
        uint8_t code;
    };
    const Case cases[] = {
        {"91 0a", true, 10},
        {"91 0c", true, 12},
        {"92 0d 81 a3 63 6d 64 50", true, 13},
        {"92 0a 01", false, 0},          // a join acknowledgement with a payload
        {"91 0d", false, 0},             // room data without a message
        {"93 0d 01 02", false, 0},       // too many elements
        {"91 a1 0d", false, 0},          // code as a string
        {"91 ff", false, 0},             // negative code
        {"90", false, 0},                // empty array
        {"0d", false, 0},                // not an array
        {"92 0d 81 a3 63 6d", false, 0}, // truncated message
    };
    for (const Case& c : cases)
    {
        const Bytes b = FromHex(c.bytes);
        std::string error;
        const std::optional<ClientFrame> frame = DecodeClientFrame(b.data(), b.size(), {}, &error);
        EXPECT_EQ(frame.has_value(), c.ok) << c.bytes << " " << error;
        if (frame)
        {
            EXPECT_EQ(frame->code, c.code);
        }
    }
    const Bytes b = EncodeRoomData(MakeMessage(ZorvoPacket::RQ_LOBBY_ENTER));
    EXPECT_EQ(DecodeClientFrame(b.data(), b.size())->message.ToDebugString(), "{\"cmd\":100}");
}

TEST(RoomProtocol, ServerFramesLeadWithTheirCode)
{
    EXPECT_EQ(Hex(EncodeJoinRoom("schema", {0xC1})), "0a 06 73 63 68 65 6d 61 c1");
    EXPECT_EQ(Hex(EncodeJoinError("full")), "0b 04 66 75 6c 6c");
    EXPECT_EQ(Hex(EncodeServerLeave()), "0c");
    EXPECT_EQ(Hex(EncodeServerRoomData(MakeMessage(81, MsgValue()))),
              "0d 82 a3 63 6d 64 51 a4 64 61 74 61 c0");
    EXPECT_EQ(Hex(EncodeRoomState({0x00, 0x01, 0xC1})), "0e 00 01 c1");
    EXPECT_EQ(Hex(EncodeRoomStatePatch({0xC1})), "0f c1");
    EXPECT_EQ(Hex(EncodeRoomDataSchema(3, {0xC1})), "10 03 c1");

    // A long error text is cut at 255 bytes without splitting a character ("é" is two bytes).
    const std::string longText = std::string(254, 'a') + "\xc3\xa9" + "zz";
    const Bytes cut = EncodeJoinError(longText);
    EXPECT_EQ(cut[1], 254);
    EXPECT_EQ(cut.size(), 256u);
}

TEST(RoomProtocol, JoinFramesAreCheckedAgainstTheirLength)
{
    const Bytes join = EncodeJoinRoom("schema", {0x01, 0x02});
    const auto parsed = ParseJoinRoom(join.data(), join.size());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->serializerId, "schema");
    EXPECT_EQ(parsed->handshakeOffset, 8u);
    const Bytes bare = EncodeJoinRoom("none");
    EXPECT_EQ(ParseJoinRoom(bare.data(), bare.size())->handshakeOffset, bare.size());

    const Bytes overlong = FromHex("0a 09 73 63");
    EXPECT_FALSE(ParseJoinRoom(overlong.data(), overlong.size()));
    const Bytes shortFrame = FromHex("0a");
    EXPECT_FALSE(ParseJoinRoom(shortFrame.data(), shortFrame.size()));

    const Bytes error = EncodeJoinError("room is full");
    EXPECT_EQ(ParseJoinError(error.data(), error.size()), "room is full");
    const Bytes badError = FromHex("0b 20 61");
    EXPECT_FALSE(ParseJoinError(badError.data(), badError.size()));
    // A server's control bytes never reach a log line raw (no forged lines, no terminal escapes).
    const Bytes hostile = EncodeJoinError("full\nERROR fake\x1b[2J\x7f");
    EXPECT_EQ(ParseJoinError(hostile.data(), hostile.size()), "full\\x0aERROR fake\\x1b[2J\\x7f");
    EXPECT_EQ(PrintableText("caf\xc3\xa9 \t"), "caf\xc3\xa9 \\x09");
}
