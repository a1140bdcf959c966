// The message encoder's parameterless messages, the result reader and the record readers' rule:
// keys in order, the first error stops, partial records kept.

#include "game/net/session/ZorvoPacketDecode.h"
#include "game/net/session/ZorvoPacketEncode.h"
#include "tests/game/net/NetTestBytes.h"

#include <gtest/gtest.h>

using namespace zorvo;
using namespace zorvo::ZorvoSocket;
using net::MsgValue;

namespace
{
using E = ZorvoPacketEncode;

// Entries are a sequence of pairs, so a message keeps the key order in which a test writes it.
MsgValue Map(MsgValue::Map entries)
{
    return MsgValue(std::move(entries));
}
// Makes an unsigned integer; the cases that need a signed or floating value build it with Int or
// Float64 instead, because the readers are tested on the stored type too.
MsgValue U(uint64_t v)
{
    return MsgValue::UInt(v);
}
} // namespace

TEST(PacketCodec, ParameterlessMessagesHaveNoDataOrAnEmptyMap)
{
    // The function pointer type admits only encoders without parameters. The expected texts come
    // in two shapes, no data key at all or an empty map under it, and the two are not
    // interchangeable.
    const std::pair<MsgValue (*)(), const char*> cases[] = {
        {E::NT_PING, R"({"cmd":80})"},
        {E::NT_PONG, R"({"cmd":81})"},
        {E::RQ_SERVER_VERSION, R"({"cmd":10})"},
        {E::RQ_LOBBY_ENTER, R"({"cmd":100})"},
        {E::RQ_USER_INVENTORY, R"({"cmd":140})"},
        {E::RQ_USER_CHEST, R"({"cmd":142})"},
        {E::RQ_USER_INFO, R"({"cmd":150})"},
        {E::RQ_USER_ALLEY, R"({"cmd":160})"},
        {E::NT_GAME_READY, R"({"cmd":10100})"},
        {E::NT_GAME_ACTION_READY, R"({"cmd":10600})"},
        {E::NT_GAME_END_TURN, R"({"cmd":11100})"},
        {E::RQ_GAME_GIVEUP, R"({"cmd":11600})"},
        {E::RQ_LOBBY_OPEN_VICBOX, R"({"cmd":352,"data":{}})"},
        {E::RQ_LOBBY_TUT_COMPLETE, R"({"cmd":650,"data":{}})"},
        {E::RQ_AUTH_LIST, R"({"cmd":420,"data":{}})"},
        {E::RQ_GAME_BET_STOP, R"({"cmd":11800,"data":{}})"},
        {E::NT_GAME_CHEAT_TUT_RECORD, R"({"cmd":20004,"data":{}})"},
    };
    // Comparing the whole text also catches an extra key or a changed key order.
    for (const auto& [encode, expected] : cases)
        EXPECT_EQ(encode().ToDebugString(), expected);
    EXPECT_EQ(E::Lobby_Test("hi").ToDebugString(), R"({"cmd":109,"data":"hi"})");
    // An absent text still writes the data key, with nil as its value.
    EXPECT_EQ(E::Lobby_Test(std::nullopt).ToDebugString(), R"({"cmd":109,"data":nil})");
    // The bytes pin the integer format as well: d1 marks a signed 16-bit number, so 01 2c is
    // command 300 and 27 75 is bowl 10101, while the small equip value 1 fits in the single byte
    // 01.
    EXPECT_EQ(test::Hex(net::EncodeMsgPack(E::RQ_LOBBY_EQUIP_BOWL(10101, 1))),
              "82 a3 63 6d 64 d1 01 2c a4 64 61 74 61 82 a4 62 6f 77 6c d1 27 75 a5 65 71 75 69 70 01");
}

TEST(PacketCodec, ResultOfAnAnswer)
{
    // A numeric res is accepted as unsigned, signed or floating, and a code such as 99 passes
    // through unchanged. A res of the wrong type, a missing one, or data that is no map at all
    // gives 65535.
    const std::pair<MsgValue, int> cases[] = {
        {Map({{"res", U(20)}}), 20},
        {Map({{"res", MsgValue::Float64(20.0)}}), 20},
        {Map({{"res", MsgValue::Int(41)}}), 41},
        {Map({{"res", U(99)}}), 99},
        {Map({{"res", MsgValue("x")}}), 65535},
        {Map({{"other", U(20)}}), 65535},
        {MsgValue(), 65535},
        {MsgValue::EmptyArray(), 65535},
    };
    for (const auto& [data, expected] : cases)
        EXPECT_EQ(static_cast<int>(ZorvoPacketDecode::ReadResult(data, "AK_TEST")), expected)
            << data.ToDebugString();
    // 99 prints as its number, while the 65535 that stands for unreadable data has a name.
    EXPECT_EQ(ResultText(ZorvoPacketDecode::ReadResult(Map({{"res", U(99)}}), "AK_TEST")), "99");
    EXPECT_EQ(ResultText(ZorvoPacketDecode::ReadResult(Map({}), "AK_TEST")), "ED_PACKET");
}

TEST(PacketCodec, RecordReadersStopAtTheFirstErrorAndKeepWhatTheyRead)
{
    UserItem item;
    // A leftover value, to show that decoding does not let old contents survive: item_type is
    // missing, so the read stops before item_id, and the result is 0, neither the old 5 nor the
    // message's 7.
    item.item_id = 5;
    ZorvoPacketDecode::DECODE_USER_ITEM(Map({{"item_id", U(7)}, {"item_qty", U(3)}}), item);
    EXPECT_EQ(item.item_type, "");
    EXPECT_EQ(item.item_id, 0);
    EXPECT_EQ(item.item_qty, 0u);
    // The missing item_level is no error here: it stays 0 and the id and quantity are still read.
    ZorvoPacketDecode::DECODE_USER_ITEM(
        Map({{"item_type", MsgValue("BO")}, {"item_id", U(10101)}, {"item_qty", U(2)}}), item);
    EXPECT_EQ(item.item_type, "BO");
    EXPECT_EQ(item.item_level, 0);
    EXPECT_EQ(item.item_id, 10101);
    EXPECT_EQ(item.item_qty, 2u);

    MsgValue::Map info;
    for (const char* key : {"account_id", "name", "pic_url", "country"})
        info.emplace_back(key, MsgValue(std::string(key) + "!"));
    // Each number is 3, so a field that reads 0 afterwards was never reached. The key star is left
    // out on purpose, between all_coin and win_cnt in reading order.
    for (const char* key : {"name_cnt", "tour", "league", "gold", "coin", "all_coin", "win_cnt", "elo"})
        info.emplace_back(key, U(3));
    UserInfo user;
    ZorvoPacketDecode::DECODE_USER_INFO(MsgValue(info), user); // no "star"
    EXPECT_EQ(user.account_id, "account_id!");
    EXPECT_EQ(user.country, "country!");
    EXPECT_EQ(user.gold, 3u);
    EXPECT_EQ(user.coin, 3);
    EXPECT_EQ(user.all_coin, 3u);
    EXPECT_EQ(user.star, 0u);
    EXPECT_EQ(user.win_cnt, 0u); // after the error: not read
    EXPECT_EQ(user.elo, 0);

    std::vector<GameNotice> notices;
    // The first notice lacks its dates and interval yet keeps its title, so those keys are
    // optional. In the second, 70000 is refused as an interval: the dates read before it stay, the
    // title after it is not read. That error ends only its own record, since the third notice is
    // still decoded.
    ZorvoPacketDecode::DECODE_GAME_NOTICE_LIST(MsgValue(MsgValue::Array{
                                                   Map({{"noti_idx", U(1)}, {"title", MsgValue("a")}}),
                                                   Map({{"noti_idx", U(2)},
                                                        {"s_date", MsgValue("d1")},
                                                        {"e_date", MsgValue("d2")},
                                                        {"interval", U(70000)},
                                                        {"title", MsgValue("b")}}),
                                                   Map({{"noti_idx", U(3)}}),
                                               }),
                                               notices);
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[0].title, "a");
    EXPECT_EQ(notices[1].noti_idx, 2u);
    EXPECT_EQ(notices[1].e_date, "d2");
    EXPECT_EQ(notices[1].interval, 0);
    EXPECT_EQ(notices[1].title, std::nullopt);
    EXPECT_EQ(notices[2].noti_idx, 3u);

    for (const MsgValue& notAList : {MsgValue(), Map({{"noti_idx", U(1)}})})
    {
        // The first pass starts with the three notices from above, so an empty result proves that
        // the list is cleared even when the data is nil. The second shows that a lone map is not
        // taken as a list of one.
        ZorvoPacketDecode::DECODE_GAME_NOTICE_LIST(notAList, notices);
        EXPECT_TRUE(notices.empty());
    }

    std::vector<UserAlley> alleys;
    // Unlike the notices, a bad record ends this list: the star of -1 drops alley 10002 itself,
    // and the valid 10003 after it is not read, which leaves one entry.
    ZorvoPacketDecode::DECODE_USER_ALLEY(
        MsgValue(MsgValue::Array{Map({{"alley", U(10001)}, {"star", U(2)}, {"play_cnt", U(5)}}),
                                 Map({{"alley", U(10002)}, {"star", MsgValue::Int(-1)}, {"play_cnt", U(1)}}),
                                 Map({{"alley", U(10003)}, {"star", U(1)}, {"play_cnt", U(1)}})}),
        alleys);
    ASSERT_EQ(alleys.size(), 1u);
    EXPECT_EQ(alleys[0].alley, 10001);

    MetaEventReward reward;
    // A rare of -1 comes out as NONE, and the time sent beside it still arrives.
    ZorvoPacketDecode::DECODE_META_EVENT_REWARD(Map({{"event_id", U(10001)},
                                                     {"score", U(3)},
                                                     {"coin", U(50)},
                                                     {"gold", U(0)},
                                                     {"time", U(9)},
                                                     {"rare", MsgValue::Int(-1)}}),
                                                reward);
    EXPECT_EQ(reward.rare, RARE_TYPE::NONE);
    EXPECT_EQ(reward.time, 9u);

    UserChest chest;
    MsgValue::Map full;
    for (const char* key : {"free_cnt", "free_time", "free_gold", "free_id", "vic_cnt"})
        full.emplace_back(key, U(1));
    // Values are the slot number plus 2, so a reader that mixes up slots gives a wrong number:
    // slot_gold4 must be 4 + 2 = 6 and slot_time3 must be 3 + 2 = 5, converted from an integer to
    // a float.
    for (const char* stem : {"slot_status", "slot_id", "slot_time", "slot_gold"})
        for (int i = 0; i < 5; ++i)
            full.emplace_back(stem + std::to_string(i), U(static_cast<uint64_t>(i + 2)));
    // Only slot 0 is given a coin value, and its 7 differs from every other value in the message.
    full.emplace_back("slot_coin0", U(7));
    for (int i = 0; i < 5; ++i)
        full.emplace_back("slot_ad" + std::to_string(i), U(1));
    ZorvoPacketDecode::DECODE_USER_CHEST(MsgValue(full), chest);
    EXPECT_EQ(chest.slot_gold4, 6u);
    EXPECT_EQ(chest.slot_time3, 5.0f);
    EXPECT_EQ(chest.slot_coin0, 7u);
    // As the first error stops the read, a filled slot_ad4 shows that no key read before it
    // failed.
    EXPECT_EQ(chest.slot_ad4, 1u);
}
