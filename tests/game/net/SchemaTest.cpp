// Room state decoding: fields, removals, collections, the handshake against the game's state classes,
// and the limits on hostile bytes.

#include "game/net/client/Schema.h"
#include "game/codec/RoomProtocol.h"
#include "game/codec/SchemaCodec.h"
#include "game/net/client/Room.h"
#include "tests/game/net/NetTestBytes.h"

#include <gtest/gtest.h>

using namespace zorvo;
using namespace zorvo::RoomStates;
using namespace zorvo::ZorvoSocket;
using namespace zorvo::ZorvoSocket::Schema;
using net::MsgValue;
using test::FromHex;

namespace
{
// Decodes one message into an existing object, so repeated calls act like successive patches, and
// returns the changes it reported. Malformed bytes throw SchemaError.
std::vector<DataChange> Apply(ZorvoSocket::Schema::Schema& object, const std::string& hex)
{
    const net::Bytes bytes = FromHex(hex);
    net::SchemaReader in(bytes.data(), bytes.size());
    return object.Decode(in);
}

// Gives the state as text. Fields that were never set do not appear, while removed ones show as
// nil.
std::string Fields(const ZorvoSocket::Schema::Schema& object)
{
    return object.ToMsgValue().ToDebugString();
}

// Describes a single class, id 0, with one number field "x", the smallest reflection that
// LobbySchema fits.
net::Bytes LobbyReflection()
{
    net::ReflectionDesc reflection;
    reflection.types.push_back({0, {{"x", "number", std::nullopt}}});
    return net::EncodeReflection(reflection);
}
} // namespace

TEST(Schema, FieldsAreSetRemovedAndUnknownIndicesSkipped)
{
    LobbySchema lobby;
    // Field index 00, the float 1.5 behind prefix ca, then c1 to end the structure.
    const std::vector<DataChange> changes = Apply(lobby, "00 ca 00 00 c0 3f c1");
    EXPECT_EQ(Fields(lobby), R"({"x":1.5})");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].Field, "x");

    Apply(lobby, "07 00 05 c1"); // index 7 is no field of the class: skipped, then x = 5
    EXPECT_EQ(Fields(lobby), R"({"x":5})");
    // c0 marks a removal and is followed by the field index. The field stays listed with nil.
    Apply(lobby, "c0 00 c1");
    EXPECT_EQ(Fields(lobby), R"({"x":nil})");

    // Reading past the end fails the frame; what was decoded before stays.
    Vec3 v;
    // x is complete after 00 01. The float for y then needs four bytes and finds two, so decoding
    // throws with x already stored.
    EXPECT_THROW(Apply(v, "00 01 01 ca 00 00"), net::SchemaError);
    EXPECT_EQ(Fields(v), R"({"x":1})");
}

TEST(Schema, MapsAndArraysAddChangeAndRemoveItems)
{
    LobbyState state;
    // entities: 2 entries "a" {x 1, y 2} and "b" {x 3}; arrayOfNumbers: length 2, items 5 and 6.
    Apply(state, "00 02 a1 61 00 01 01 02 c1 a1 62 00 03 c1 01 02 02 00 05 01 06 c1");
    // An array sends its length and then its number of changes, hence 02 02, followed by index and
    // value pairs. A map sends its entry count, and each new entry starts with its key.
    EXPECT_EQ(Fields(state), R"({"entities":{"a":{"x":1,"y":2},"b":{"x":3}},"arrayOfNumbers":[5,6]})");
    // A patch: entry at position 0 ("a") changes y, entry "b" is removed, the array shrinks to one item.
    Apply(state, "00 02 00 01 09 c1 c0 a1 62 01 01 00 c1");
    // In the patch, 00 01 09 c1 addresses "a" by position instead of key and sets y to 9; x keeps
    // its 1 because a patch merges. c0 a1 62 removes "b", and 01 01 00 sets the array's length to
    // 1 with no changed items.
    EXPECT_EQ(Fields(state), R"({"entities":{"a":{"x":1,"y":9}},"arrayOfNumbers":[5]})");
    // A map position that names no entry fails the frame.
    EXPECT_THROW(Apply(state, "00 01 05 00 01 c1 c1"), net::SchemaError);
    // Nonsense lengths and positions are refused rather than trusted.
    EXPECT_THROW(Apply(state, "01 ff 01 00 05 c1"), net::SchemaError);
    // Lengths are read as general numbers, so a float is possible here: these bytes are NaN. The
    // line before sends ff, a length of -1.
    EXPECT_THROW(Apply(state, "01 ca 00 00 c0 7f 00 c1"), net::SchemaError);
}

TEST(Schema, AMessageOfMoreCollectionEntriesThanTheCapFailsTheFrame)
{
    // entities: `count` entries "k0", "k1", ... each an entity with x = its number modulo 100.
    auto message = [](size_t count)
    {
        net::SchemaWriter out;
        out.WriteUInt8(0);
        out.WriteNumber(static_cast<double>(count));
        for (size_t i = 0; i < count; ++i)
        {
            out.WriteString("k" + std::to_string(i));
            out.WriteUInt8(0);
            out.WriteNumber(static_cast<double>(i % 100));
            // Each entity needs its own end marker, and the one after the loop closes the state
            // itself.
            out.WriteMarker(SPEC::END_OF_STRUCTURE);
        }
        out.WriteMarker(SPEC::END_OF_STRUCTURE);
        return out.Take();
    };
    auto decode = [](LobbyState& state, const net::Bytes& bytes)
    {
        net::SchemaReader in(bytes.data(), bytes.size());
        state.Decode(in);
    };
    LobbyState state;
    // Exactly the cap must still pass. It applies to one message, so decoding as many entries
    // again into the same state passes too.
    decode(state, message(net::SchemaReader::kMaxEntries));
    decode(state, message(net::SchemaReader::kMaxEntries)); // every entry found again by its key
    const MsgValue entities =
        state.ToMsgValue().Find("entities") ? *state.ToMsgValue().Find("entities") : MsgValue();
    // The size has not doubled, so the second message updated the existing entries instead of
    // adding duplicates.
    ASSERT_EQ(entities.AsMap().size(), net::SchemaReader::kMaxEntries);
    // Entries keep the order they arrived in, so position 123 holds "k123", whose x is 123 % 100 =
    // 23.
    EXPECT_EQ(entities.AsMap()[123].first, "k123");
    EXPECT_EQ(entities.AsMap()[123].second.ToDebugString(), R"({"x":23})");
    LobbyState flooded;
    // One entry over the cap, into a fresh state, so the message alone causes the failure.
    EXPECT_THROW(decode(flooded, message(net::SchemaReader::kMaxEntries + 1)), net::SchemaError);
}

TEST(Schema, NestingDeeperThanTheLimitFailsTheFrame)
{
    // The class refers to itself, so it must exist before the assignment takes its address. Static
    // storage also lets the factory lambda name it without a capture.
    static SchemaClass node;
    node = SchemaClass{"Node", {{0, "next", "ref", &node, ""}, {1, "v", "uint8", nullptr, ""}}, [] {
                           return std::make_shared<ZorvoSocket::Schema::Schema>(node);
                       }};
    // Builds a chain of nested "next" references with v set at the bottom. A depth of 2 gives 00
    // 00 01 07 c1 c1 c1: two steps down, v = 7, then an end marker for each level and one for the
    // root.
    auto make = [](int depth)
    {
        std::string hex;
        for (int i = 0; i < depth; ++i)
            hex += "00 ";
        hex += "01 07";
        for (int i = 0; i <= depth; ++i)
            hex += " c1";
        return hex;
    };
    ZorvoSocket::Schema::Schema shallow(node);
    // The limit itself is still allowed; one level more is refused below.
    EXPECT_NO_THROW(Apply(shallow, make(kMaxSchemaDepth)));
    ZorvoSocket::Schema::Schema deep(node);
    EXPECT_THROW(Apply(deep, make(kMaxSchemaDepth + 1)), net::SchemaError);
}

TEST(Schema, HandshakeMatchesTheFirstFittingStateClass)
{
    // The context is shared by the whole process, so ids registered by other tests are cleared
    // before the lookups.
    Context::Instance().Clear();
    const net::Bytes lobby = LobbyReflection();
    Handshake(lobby.data(), lobby.size(), 0, GameStateClasses());
    EXPECT_EQ(Context::Instance().Get(0).name, "LobbySchema"); // Match and Game fit too: the first wins

    net::ReflectionDesc two;
    two.types.push_back({3, {{"x", "number", {}}, {"y", "number", {}}, {"connected", "boolean", {}}}});
    // The map names type 3 as its item class, so the two descriptions have to be matched together.
    // The array has no item class because it holds plain numbers.
    two.types.push_back({4, {{"entities", "map", 3}, {"arrayOfNumbers", "array", {}}}});
    const net::Bytes bytes = net::EncodeReflection(two);
    Handshake(bytes.data(), bytes.size(), 0, GameStateClasses());
    EXPECT_EQ(Context::Instance().Get(3).name, "Player");
    EXPECT_EQ(Context::Instance().Get(4).name, "LobbyState");

    net::ReflectionDesc wrongName;
    wrongName.types.push_back({0, {{"z", "number", {}}}});
    const net::Bytes bad = net::EncodeReflection(wrongName);
    // EXPECT_THROW would check just the exception type. The catch is needed to compare the text,
    // which a failed join passes on as its error message.
    try
    {
        Handshake(bad.data(), bad.size(), 0, GameStateClasses());
        FAIL() << "a class nobody has must fail the handshake";
    }
    catch (const net::SchemaError& e)
    {
        EXPECT_STREQ(e.what(), kSchemaMismatch);
    }
    EXPECT_THROW(Context::Instance().Get(77), net::SchemaError);
}

TEST(Schema, RoomStateAndSchemaMessagesGoThroughTheSerializer)
{
    Context::Instance().Clear();
    // Frames are handed straight to ParseMessage, so this test needs neither a client nor a
    // socket.
    Room<LobbySchema> room("lobby");
    std::vector<std::string> messages;
    std::vector<bool> stateChanges;
    room.OnMessage.Add([&](const MsgValue& m) { messages.push_back(m.ToDebugString()); });
    room.OnStateChange.Add([&](ZorvoSocket::Schema::Schema&, bool full) { stateChanges.push_back(full); });

    // Must come before the state frames: the handshake provides the serializer and registers the
    // class under id 0.
    room.ParseMessage(net::EncodeJoinRoom("schema", LobbyReflection()));
    ASSERT_TRUE(room.joined);
    ASSERT_NE(room.State(), nullptr);
    room.ParseMessage(net::EncodeRoomState({0x00, 0x05, 0xC1}));
    // The patch byte ff is the number -1 and replaces the 5 from the full state. The flag passed
    // to OnStateChange is true for the full state and false for the patch.
    room.ParseMessage(net::EncodeRoomStatePatch({0x00, 0xFF, 0xC1}));
    EXPECT_EQ(Fields(*room.State()), R"({"x":-1})");
    EXPECT_EQ(stateChanges, (std::vector<bool>{true, false}));

    // Type id 0 selects the class registered by the handshake. The decoded object goes to
    // OnMessage as a message of its own and raises no state change.
    room.ParseMessage(net::EncodeRoomDataSchema(0, {0x00, 0x07, 0xC1}));
    room.ParseMessage(net::EncodeRoomDataSchema(9, {0x00, 0x07, 0xC1})); // no class under id 9: dropped
    EXPECT_EQ(messages, std::vector<std::string>{R"({"x":7})"});
}
