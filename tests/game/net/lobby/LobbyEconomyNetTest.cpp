// The lobby economy messages: every request as it goes out, and every answer, as the server sends
// it, with its effects in order.

#include "game/net/lobby/LobbyEconomyNet.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/net/lobby/LobbyNetEnums.h"
#include "game/net/session/ZorvoPacketEncode.h"
#include "tests/game/net/lobby/LobbyNetRecorder.h"

#include <gtest/gtest.h>
#include <set>

namespace zorvo::test
{
namespace
{
using net::IntValue;
using net::MsgValue;
using net::UIntValue;
using M = MsgValue::Map;

// Builds an item record as the server sends it: id and level go in as signed integers, the
// quantities and equip as unsigned ones. The quantity before the change is fixed at 0, as no
// expected line here prints it. In the equip cases the last argument is the ball slot, 1 or 2.
MsgValue Item(const char* type, int id, int level, uint32_t qty, uint32_t equip)
{
    return MsgValue(M{{"item_type", MsgValue(type)},
                      {"item_id", IntValue(id)},
                      {"item_level", IntValue(level)},
                      {"item_before_qty", UIntValue(0)},
                      {"item_qty", UIntValue(qty)},
                      {"item_equip", UIntValue(equip)}});
}

// Builds a chest record in which the caller picks the free count and the status and id of slot 0;
// slots 1 to 4 are zero. The victory count is fixed at 3, so an expected line with "vic 3" shows
// that the record was really decoded, while "vic 0" is what an absent chest gives.
MsgValue Chest(uint32_t freeCnt, uint32_t slot0Status, uint32_t slot0Id)
{
    // The map is a sequence of key and value pairs, so the keys stand in the order in which they
    // are added here.
    M m{{"free_cnt", UIntValue(freeCnt)},
        {"free_time", MsgValue::Float32(0)},
        {"free_gold", UIntValue(10)},
        {"free_id", UIntValue(1010)},
        {"vic_cnt", UIntValue(3)}};
    // Keys are grouped by field and not by slot: slot_status0 to slot_status4 come first, then
    // slot_id0 to slot_id4, and so on. The index is joined to the name as text, so the loop bound
    // must match the slots the record has.
    for (int i = 0; i < 5; ++i)
        m.emplace_back("slot_status" + std::to_string(i), UIntValue(i == 0 ? slot0Status : 0));
    for (int i = 0; i < 5; ++i)
        m.emplace_back("slot_id" + std::to_string(i), UIntValue(i == 0 ? slot0Id : 0));
    // Slot times are 32-bit floats, unlike the 64-bit reflash_date of the store record.
    for (int i = 0; i < 5; ++i)
        m.emplace_back("slot_time" + std::to_string(i), MsgValue::Float32(0));
    for (int i = 0; i < 5; ++i)
        m.emplace_back("slot_gold" + std::to_string(i), UIntValue(0));
    // The coin key is added for slot 0 alone, outside the loops; the other slots have no such key
    // in this record.
    m.emplace_back("slot_coin0", UIntValue(0));
    for (int i = 0; i < 5; ++i)
        m.emplace_back("slot_ad" + std::to_string(i), UIntValue(0));
    return MsgValue(std::move(m));
}

// Builds a store record with three different item ids, so that "store(10101,10201,10301)" in a log
// line also proves that no two fields were swapped. A store that was not sent prints as
// "store(0,0,0)".
MsgValue Store()
{
    return MsgValue(M{{"item1", UIntValue(10101)},
                      {"item2", UIntValue(10201)},
                      {"item3", UIntValue(10301)},
                      {"item1_gold", UIntValue(10)},
                      {"item2_gold", UIntValue(20)},
                      {"item3_gold", UIntValue(30)},
                      {"item1_qty", UIntValue(2)},
                      {"item2_qty", UIntValue(3)},
                      {"item3_qty", UIntValue(4)},
                      {"reflash_date", MsgValue::Float64(3600)},
                      {"reflash_cnt", UIntValue(0)},
                      {"reflash_gold", UIntValue(5)}});
}

// Builds an answer's data with res first and the extra fields after it. In the cases below 20 is
// success, 30 a plain failure, 41 too little coin, 42 too little gold, 43 to 45 a missing free,
// victory or slot bag, and 90 a bad receipt.
MsgValue Res(int res, M more = {})
{
    M m{{"res", IntValue(res)}};
    // The extra fields were taken by value, so they can be moved out without touching anything the
    // caller holds.
    for (auto& e : more)
        m.push_back(std::move(e));
    return MsgValue(std::move(m));
}

// One answer to feed to a handler and the full log it must leave. An empty effects list is a real
// expectation: the handler must send and raise nothing.
struct AnswerCase
{
    const char* name;
    // A pointer to a member function, so a case calls its handler directly and does not depend on
    // the command tables, which have their own test.
    LobbyEconomyNet::Handler handler;
    MsgValue data;
    std::vector<std::string> effects;
};

using LobbyEconomyNetTest = LobbyNetTest<LobbyEconomyNet>;
using E = LobbyEconomyNet;

const char* kNoticeBought = "raise EVENT_UI_SHOW_NOTI(60010,1)";
} // namespace

// Raises each request event on the bus and looks at the one message that reaches the link's send
// hook. The printed form fixes the command, the key order and the values, but shows signed and
// unsigned numbers alike, so their kinds are checked separately after the loop.
TEST_F(LobbyEconomyNetTest, RequestsGoOutWithTheirKeysInOrderAndTheirTypes)
{
    Record(net->link, false); // requests come over the real bus
    struct Case
    {
        const char* event;
        ValueList args;
        const char* wire;
    };
    // The argument types are part of the input: item ids are passed as int, slots as unsigned
    // literals such as 2u, and texts as std::string.
    const std::vector<Case> cases = {
        {"EVENT_NET_SEND_RQ_LOBBY_USER_STORE", {}, R"({"cmd":660,"data":{}})"},
        {"EVENT_NET_SEND_RQ_LOBBY_USER_STORE_REFLASH", {true}, R"({"cmd":662,"data":{"ad":true}})"},
        {"EVENT_NET_SEND_RQ_LOBBY_BUY_BOWL", {10101}, R"({"cmd":200,"data":{"item":10101}})"},
        {"EVENT_NET_SEND_RQ_LOBBY_BUY_PIN", {401}, R"({"cmd":202,"data":{"item":401}})"},
        {"EVENT_NET_SEND_RQ_LOBBY_BUY_ITEM",
         {std::string("GO"), 301, std::string("rcpt")},
         R"({"cmd":204,"data":{"type":"GO","item":301,"receipt":"rcpt"}})"},
        {"EVENT_NET_SEND_RQ_LOBBY_EQUIP_BOWL", {10101, 1}, R"({"cmd":300,"data":{"bowl":10101,"equip":1}})"},
        {"EVENT_NET_SEND_RQ_LOBBY_EQUIP_PIN", {30002}, R"({"cmd":302,"data":{"item":30002}})"},
        {"EVENT_NET_SEND_RQ_LOBBY_UPGRADE_BOWL", {10001}, R"({"cmd":310,"data":{"bowl":10001}})"},
        {"EVENT_NET_SEND_RQ_LOBBY_OPEN_FREEBOX",
         {false, true},
         R"({"cmd":350,"data":{"ad":false,"gold":true}})"},
        {"EVENT_NET_SEND_RQ_LOBBY_OPEN_VICBOX", {}, R"({"cmd":352,"data":{}})"},
        {"EVENT_NET_SEND_RQ_LOBBY_OPEN_SLOT_BOX",
         {2u, false},
         R"({"cmd":354,"data":{"slot":2,"gold":false}})"},
        {"EVENT_NET_SEND_RQ_LOBBY_UNLOCK_SLOTBOX", {3u}, R"({"cmd":360,"data":{"slot":3}})"},
        {"EVENT_NET_SEND_RQ_LOBBY_AD_SLOTBOX", {4u}, R"({"cmd":362,"data":{"slot":4}})"},
        {"EVENT_NET_SEND_RQ_LOBBY_BUY_SLOTBOX", {0u}, R"({"cmd":364,"data":{"slot":0}})"},
        {"EVENT_NET_SEND_RQ_LOBBY_DROP_SLOT_BOX", {1u}, R"({"cmd":366,"data":{"slot":1}})"},
        {"EVENT_NET_SEND_RQ_LOBBY_SIDEVIEW_AD_COIN", {}, R"({"cmd":380,"data":{}})"},
    };
    for (const Case& c : cases)
    {
        // Emptying the list per case makes the size check mean "exactly one message for this
        // event". The check is an ASSERT because sent[0] is read right after it.
        sent.clear();
        WyEventListener::Broadcast(c.event, c.args);
        ASSERT_EQ(sent.size(), 1u) << c.event;
        EXPECT_EQ(sent[0].ToDebugString(), c.wire) << c.event;
    }
    // The kinds the wire sees: signed ids, unsigned slots; the receipt stays nil when null.
    EXPECT_EQ(net::EncodeMsgPack(ZorvoSocket::ZorvoPacketEncode::RQ_LOBBY_BUY_BOWL(200)),
              (net::Bytes{0x82, 0xA3, 'c',  'm',  'd', 0xD1, 0x00, 0xC8, 0xA4, 'd',  'a',
                          't',  'a',  0x81, 0xA4, 'i', 't',  'e',  'm',  0xD1, 0x00, 0xC8}));
    // The same number 200 as in the bytes above. There, as an id, it is a signed 16-bit
    // MessagePack integer, 0xD1 0x00 0xC8, because it does not fit the signed byte range that ends
    // at 127. As a slot it has to be of the unsigned kind.
    const MsgValue slot = ZorvoSocket::ZorvoPacketEncode::RQ_LOBBY_UNLOCK_SLOTBOX(200);
    EXPECT_EQ(net::MessageData(slot)->Find("slot")->GetKind(), MsgValue::Kind::UInt);
    // The receipt key must stay in the message with a nil value and not be left out: Find's result
    // is dereferenced, so a missing key would break the test here.
    const MsgValue receipt = ZorvoSocket::ZorvoPacketEncode::RQ_LOBBY_BUY_ITEM("CO", 201, std::nullopt);
    EXPECT_TRUE(net::MessageData(receipt)->Find("receipt")->IsNil());
}

// Calls the handlers directly with the logging hooks of SetUp in place and compares whole logs, so
// a missing, extra or swapped effect fails the case.
TEST_F(LobbyEconomyNetTest, AnswersHaveTheirEffectsInOrder)
{
    // A refusal usually shows its popup before the failure event, but refused pins raise the event
    // first, and a refused ball equip or bag drop has a popup alone. An answer without res counts
    // as a failure with "ED_PACKET", an unknown code such as 99 is shown as its number, and a res
    // sent as the float 20.0 still counts as 20. The argument of EVENT_NET_RECEIVE_OPEN_BAG_FAILED
    // is 0 for the free bag, 1 for the victory bag and 2 for a slot bag.
    const std::vector<AnswerCase> cases = {
        {"store, no res read",
         &E::Receive_AK_LOBBY_USER_STORE,
         MsgValue(M{{"store", Store()}}),
         {"raise EVENT_NET_RECEIVE_LOBBY_USER_STORE(store(10101,10201,10301))"}},
        {"store without its record",
         &E::Receive_AK_LOBBY_USER_STORE,
         MsgValue::EmptyMap(),
         {"raise EVENT_NET_RECEIVE_LOBBY_USER_STORE(store(0,0,0))"}},
        {"refresh",
         &E::Receive_AK_LOBBY_USER_STORE_REFLASH,
         Res(20, {{"store", Store()}}),
         {"send 150", "raise EVENT_NET_RECEIVE_LOBBY_USER_STORE_REFLASH(store(10101,10201,10301))",
          "raise EVENT_UI_SHOW_NOTI(50427,1)"}},
        {"refresh out of gold",
         &E::Receive_AK_LOBBY_USER_STORE_REFLASH,
         Res(42),
         {"raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_OUT_OF_GOLD\")"}},
        {"ball bought",
         &E::Receive_AK_LOBBY_BUY_BOWL,
         Res(20),
         {"send 150", "send 140", "send 660", kNoticeBought, "raise EVENT_NET_RECEIVE_LOBBY_BUY_BOWL(true)",
          "analytics ITEM_04"}},
        {"ball without res",
         &E::Receive_AK_LOBBY_BUY_BOWL,
         MsgValue::EmptyMap(),
         {"raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"ED_PACKET\")",
          "raise EVENT_NET_RECEIVE_LOBBY_BUY_BOWL(false)"}},
        {"pins bought",
         &E::Receive_AK_LOBBY_BUY_PINS,
         Res(20),
         {"send 150", "send 140", kNoticeBought, "raise EVENT_NET_RECEIVE_LOBBY_BUY_PINS(true)",
          "analytics ITEM_03"}},
        {"pins refused",
         &E::Receive_AK_LOBBY_BUY_PINS,
         Res(99),
         {"raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"99\")",
          "raise EVENT_NET_RECEIVE_LOBBY_BUY_PINS(false)"}},
        {"item bought (a float 20 is OK)",
         &E::Receive_AK_LOBBY_BUY_ITEM,
         MsgValue(M{{"res", MsgValue::Float64(20.0)}, {"storeid", UIntValue(301)}}),
         {"send 150", kNoticeBought, "raise EVENT_NET_RECEIVE_LOBBY_BUY_ITEM(true,301)"}},
        {"item out of gold, no store id",
         &E::Receive_AK_LOBBY_BUY_ITEM,
         Res(42),
         {"raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_OUT_OF_GOLD\")",
          "raise EVENT_NET_RECEIVE_LOBBY_BUY_ITEM(false,0)"}},
        {"bad receipt",
         &E::Receive_AK_LOBBY_BUY_ITEM,
         Res(90, {{"storeid", UIntValue(305)}}),
         {"raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_INVALID_RECEIPT\")",
          "raise EVENT_NET_RECEIVE_LOBBY_BUY_ITEM(false,305)"}},
        {"equip second slot",
         &E::Receive_AK_LOBBY_EQUIP_BOWL,
         Res(20, {{"bowl", Item("BO", 10201, 2, 0, 2)}}),
         {"raise EVENT_NET_RECEIVE_LOBBY_EQUIP_BOWL(item(BO,10201,2,0,2))"}},
        {"equip with no slot",
         &E::Receive_AK_LOBBY_EQUIP_BOWL,
         Res(20, {{"bowl", Item("BO", 10201, 2, 0, 3)}}),
         {}},
        {"equip refused: popup only",
         &E::Receive_AK_LOBBY_EQUIP_BOWL,
         Res(30),
         {"raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_FAILED\")"}},
        {"pins equipped",
         &E::Receive_AK_LOBBY_EQUIP_PINS,
         Res(20),
         {"raise EVENT_NET_RECEIVE_LOBBY_EQUIP_PINS(true)"}},
        {"pins equip refused: event first",
         &E::Receive_AK_LOBBY_EQUIP_PINS,
         Res(30),
         {"raise EVENT_NET_RECEIVE_LOBBY_EQUIP_PINS(false)",
          "raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_FAILED\")"}},
        {"item equip only logs", &E::Receive_AK_LOBBY_EQUIP_ITEM, Res(30), {}},
        {"upgrade",
         &E::Receive_AK_LOBBY_UPGRADE_BOWL,
         Res(20, {{"bowl", Item("BO", 10001, 3, 6, 1)}}),
         {"send 150", "send 140", "raise EVENT_NET_RECEIVE_BOWL_UPGRADED(item(BO,10001,3,6,1))",
          "analytics once Upgrade_01", "analytics Upgrade_02"}},
        {"upgrade out of coin",
         &E::Receive_AK_LOBBY_UPGRADE_BOWL,
         Res(41),
         {"raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_OUT_OF_COIN\")",
          "raise EVENT_NET_RECEIVE_BOWL_UPGRADE_FAILED(0)"}},
        {"free bag",
         &E::Receive_AK_LOBBY_OPEN_FREEBOX,
         Res(20, {{"chest", Chest(1, 0, 0)}, {"items", MsgValue(MsgValue::Array{Item("CO", 0, 0, 100, 0)})}}),
         {"raise EVENT_NET_RECEIVE_OPEN_FREEBOX(chest(free 1, vic 3, slot0 0/0),items[1])",
          "analytics Bag_01"}},
        {"free bag without chest",
         &E::Receive_AK_LOBBY_OPEN_FREEBOX,
         Res(20),
         {"raise EVENT_NET_RECEIVE_OPEN_FREEBOX(chest(free 0, vic 0, slot0 0/0),items[0])",
          "analytics Bag_01"}},
        {"no free bag",
         &E::Receive_AK_LOBBY_OPEN_FREEBOX,
         Res(43),
         {"raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_OUT_OF_FREEBOX\")",
          "raise EVENT_NET_RECEIVE_OPEN_BAG_FAILED(0)"}},
        {"victory bag",
         &E::Receive_AK_LOBBY_OPEN_VICBOX,
         Res(20, {{"chest", Chest(0, 0, 0)}, {"items", MsgValue::EmptyArray()}}),
         {"raise EVENT_NET_RECEIVE_OPEN_VICBOX(chest(free 0, vic 3, slot0 0/0),items[0])",
          "analytics Bag_02"}},
        {"no victory bag",
         &E::Receive_AK_LOBBY_OPEN_VICBOX,
         Res(44),
         {"raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_OUT_OF_VICBOX\")",
          "raise EVENT_NET_RECEIVE_OPEN_BAG_FAILED(1)"}},
        {"slot bag",
         &E::Receive_AK_LOBBY_OPEN_SLOTBOX,
         Res(20, {{"chest", Chest(0, 0, 0)},
                  {"items", MsgValue(MsgValue::Array{Item("BO", 10101, 1, 2, 0)})},
                  {"slot", UIntValue(3)}}),
         {"raise EVENT_NET_RECEIVE_OPEN_SLOTBOX(chest(free 0, vic 3, slot0 0/0),items[1],3)"}},
        {"slot bag not ready",
         &E::Receive_AK_LOBBY_OPEN_SLOTBOX,
         Res(45),
         {"raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_OUT_OF_SLOTBOX\")",
          "raise EVENT_NET_RECEIVE_OPEN_BAG_FAILED(2)"}},
        {"unlock",
         &E::Receive_AK_LOBBY_UNLOCK_SLOTBOX,
         Res(20, {{"chest", Chest(0, 2, 1010)}, {"slot", UIntValue(0)}}),
         {"raise EVENT_NET_RECEIVE_UNLOCK_SLOTBOX(chest(free 0, vic 3, slot0 2/1010),0)"}},
        {"unlock refused",
         &E::Receive_AK_LOBBY_UNLOCK_SLOTBOX,
         Res(45),
         {"raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_OUT_OF_SLOTBOX\")",
          "raise EVENT_NET_RECEIVE_UNLOCK_SLOTBOX_FAILED()"}},
        {"ad shortcut",
         &E::Receive_AK_LOBBY_AD_SLOTBOX,
         Res(20, {{"chest", Chest(0, 2, 1010)}, {"slot", UIntValue(0)}}),
         {"raise EVENT_NET_RECEIVE_LOBBY_AD_SLOTBOX(chest(free 0, vic 3, slot0 2/1010))"}},
        {"ad shortcut refused",
         &E::Receive_AK_LOBBY_AD_SLOTBOX,
         Res(30),
         {"raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_FAILED\")",
          "raise EVENT_NET_RECEIVE_LOBBY_AD_SLOTBOX_FAILED()"}},
        {"bag bought with coins",
         &E::Receive_AK_LOBBY_BUY_SLOTBOX,
         Res(20, {{"chest", Chest(0, 1, 1011)}, {"slot", UIntValue(0)}}),
         {"raise EVENT_NET_RECEIVE_LOBBY_BUY_SLOTBOX(chest(free 0, vic 3, slot0 1/1011))"}},
        {"bag not bought",
         &E::Receive_AK_LOBBY_BUY_SLOTBOX,
         Res(41),
         {"raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_OUT_OF_COIN\")",
          "raise EVENT_NET_RECEIVE_LOBBY_BUY_SLOTBOX_FAILED()"}},
        {"bag dropped",
         &E::Receive_AK_LOBBY_DROP_SLOTBOX,
         Res(20, {{"chest", Chest(0, 0, 0)}, {"slot", UIntValue(0)}}),
         {"raise EVENT_NET_RECEIVE_LOBBY_DROP_SLOTBOX(chest(free 0, vic 3, slot0 0/0))"}},
        {"drop refused: popup only",
         &E::Receive_AK_LOBBY_DROP_SLOTBOX,
         Res(30),
         {"raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_FAILED\")"}},
        {"ad coin refused",
         &E::Receive_AK_LOBBY_SIDEVIEW_AD_COIN,
         Res(30),
         {"raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_FAILED\")",
          "raise EVENT_NET_RECEIVE_LOBBY_SIDEVIEW_AD_COIN_FAILED()"}},
        {"new inventory", &E::Receive_NT_INVENTORY_NEW, MsgValue(), {"raise EVENT_UI_MAIN_ICON_NEW(0,true)"}},
    };
    for (const AnswerCase& c : cases)
    {
        // The log is the one thing reset between cases. The component and the data model are
        // shared, so balls written by an earlier case are still there in a later one.
        log.clear();
        std::invoke(c.handler, net, c.data);
        EXPECT_EQ(log, c.effects) << c.name;
    }
    // A preference write leaves no line in the log, so it is read back here. SetUp installs a new
    // preferences store for the test, which means the 1 was written by one of the handlers run
    // above.
    EXPECT_EQ(PrefsMgr::Instance().GetInt(PrefsMgr::strHasNewBowl), 1);
}

// Checks what the log cannot show: the ball inventory after each answer. A different ball id is
// used at each equip step, so a value left from an earlier step cannot pass for a new one.
TEST_F(LobbyEconomyNetTest, EquipAndUpgradeWriteTheBallInventory)
{
    // This has to be a reference; a copy would not see what the handlers write.
    auto& bowls = ZorvoNetData::PROFILE().invenBowl;
    // The item's equip value picks the slot to write: 2 sets the second ball, and 1, in the next
    // answer, sets the first.
    net->Receive_AK_LOBBY_EQUIP_BOWL(Res(20, {{"bowl", Item("BO", 10201, 2, 0, 2)}}));
    EXPECT_EQ(bowls.GetSecondBowlID(), 10201);
    net->Receive_AK_LOBBY_EQUIP_BOWL(Res(20, {{"bowl", Item("BO", 10301, 2, 0, 1)}}));
    EXPECT_EQ(bowls.GetFirstBowlID(), 10301);
    net->Receive_AK_LOBBY_EQUIP_BOWL(Res(20, {{"bowl", Item("BO", 10401, 2, 0, 0)}}));
    EXPECT_EQ(bowls.GetFirstBowlID(), 10301) << "slot 0 changes nothing";
    EXPECT_EQ(bowls.GetSecondBowlID(), 10201);
    // The refused answer still carries a complete ball record with a valid slot, so this fails if
    // the handler reads the record before it checks res.
    net->Receive_AK_LOBBY_EQUIP_BOWL(Res(41, {{"bowl", Item("BO", 10501, 2, 0, 1)}}));
    EXPECT_EQ(bowls.GetFirstBowlID(), 10301) << "a refused equip changes nothing";

    // A ball the inventory does not hold: the level write finds nothing, the card write appends it.
    net->Receive_AK_LOBBY_UPGRADE_BOWL(Res(20, {{"bowl", Item("BO", 10601, 4, 9, 0)}}));
    ASSERT_NE(bowls.GetBowl(10601), nullptr);
    // The answer said level 4, yet the level is 1: the level write came first and found no ball,
    // and the card write then added the ball at level 1.
    EXPECT_EQ(bowls.GetBowlLevel(10601), 1);
    EXPECT_EQ(bowls.GetBowlCardAmount(10601), 9u);
    // The ball exists now, so the same kind of answer sets both values.
    net->Receive_AK_LOBBY_UPGRADE_BOWL(Res(20, {{"bowl", Item("BO", 10601, 4, 3, 0)}}));
    EXPECT_EQ(bowls.GetBowlLevel(10601), 4);
    // The amount is replaced and not added: 9 cards before and 3 in the answer give 3, not 12.
    EXPECT_EQ(bowls.GetBowlCardAmount(10601), 3u);
}

// The notice depends on the balance plus the coins granted. 9,999,999,000 + 1000 reaches
// 10,000,000,000 and gives notice 50428; one coin less, 9,999,999,999, still gives 50412 with the
// amount. The two cases stand on either side of that boundary.
TEST_F(LobbyEconomyNetTest, TheAdCoinNoticeStopsAtTheCoinCap)
{
    struct Case
    {
        // Needs 64 bits, as the balances near the cap are above what an unsigned 32-bit integer
        // can hold.
        int64_t balance;
        uint32_t coin;
        std::string notice;
    };
    const std::vector<Case> cases = {
        {9'999'999'000, 1000, "raise EVENT_UI_SHOW_NOTI(50428,1)"},
        {9'999'999'000, 999, "raise EVENT_UI_SHOW_NOTI_WITH_ARGS(50412,1,[999,\"\"])"},
        {0, 50, "raise EVENT_UI_SHOW_NOTI_WITH_ARGS(50412,1,[50,\"\"])"},
    };
    for (const Case& c : cases)
    {
        log.clear();
        // The handler reads the balance from the profile, so it has to be set before the answer is
        // handled.
        ZorvoNetData::PROFILE().coin(c.balance);
        net->Receive_AK_LOBBY_SIDEVIEW_AD_COIN(Res(20, {{"coin", UIntValue(c.coin)}}));
        // The event carries the coins granted, not the new total, and comes before the notice.
        const std::vector<std::string> expected = {
            "send 150", "raise EVENT_NET_RECEIVE_LOBBY_SIDEVIEW_AD_COIN(" + std::to_string(c.coin) + ")",
            c.notice};
        EXPECT_EQ(log, expected) << c.balance << " + " << c.coin;
        EXPECT_EQ(ZorvoNetData::PROFILE().coin(), c.balance) << "the client never adds the coins itself";
    }
}

namespace
{
// Receives the result events with the screens' parameter types.
class Screen : public Component
{
    ZORVO_CLASS(Screen, Component)

public:
    // A failed purchase is stored as 0, so the expected 301 proves both the flag and the store id.
    void EVENT_NET_RECEIVE_LOBBY_BUY_ITEM(bool ok, uint32_t storeID) { got.push_back(ok ? storeID : 0); }
    void EVENT_NET_RECEIVE_OPEN_SLOTBOX(ZorvoSocket::UserChest chest,
                                        std::vector<ZorvoSocket::UserItem> items, uint32_t slot)
    {
        // Adds a part of each parameter, so losing any one of them changes the result: bag id
        // 1010, one item and slot 2 give 1013.
        got.push_back(chest.slot_id0 + items.size() + slot);
    }
    void EVENT_NET_RECEIVE_OPEN_BAG_FAILED(eREWARD_BAG_TYPE type)
    {
        // The offset of 100 sets failures apart from the other entries: bag type 2 becomes 102.
        got.push_back(100 + static_cast<int>(type));
    }
    std::vector<uint32_t> got;
};
// Each handler must be listed here, because AddListener is given just the class, the object and
// the name prefix to find them by.
ZORVO_CLASS_INFO(Screen,
                 ZORVO_HANDLER(EVENT_NET_RECEIVE_LOBBY_BUY_ITEM) ZORVO_HANDLER(EVENT_NET_RECEIVE_OPEN_SLOTBOX)
                     ZORVO_HANDLER(EVENT_NET_RECEIVE_OPEN_BAG_FAILED))
} // namespace

TEST_F(LobbyEconomyNetTest, ResultEventsReachTheScreensWithTheirTypes)
{
    // Takes the logging broadcast out again so that raised events go over the real bus. With the
    // hook left in place they would end in the log and the screen would receive nothing.
    Record(net->link, false);
    SceneObject* o = SceneObject::Create("Shop");
    Screen* screen = o->AddComponent<Screen>();
    WyEventListener::AddListener(Screen::StaticClass(), screen, "EVENT_");
    net->Receive_AK_LOBBY_BUY_ITEM(Res(20, {{"storeid", UIntValue(301)}}));
    net->Receive_AK_LOBBY_OPEN_SLOTBOX(Res(20, {{"chest", Chest(0, 1, 1010)},
                                                {"items", MsgValue(MsgValue::Array{Item("CO", 0, 0, 5, 0)})},
                                                {"slot", UIntValue(2)}}));
    // This answer also raises a popup event. Screen has no handler for it, so the failure adds a
    // single entry.
    net->Receive_AK_LOBBY_OPEN_SLOTBOX(Res(45));
    EXPECT_EQ(screen->got, (std::vector<uint32_t>{301, 1013, 102}));
}

// Collects the command numbers of the lobby table in a set, where a failed insert reveals a number
// listed twice, and then compares the whole set, so adding or dropping an answer means changing
// this list.
TEST_F(LobbyEconomyNetTest, TheTablesListEveryAnswerOnce)
{
    std::set<int> lobby;
    for (const auto& e : LobbyEconomyNet::LobbyTable())
        EXPECT_TRUE(lobby.insert(static_cast<int>(e.cmd)).second) << static_cast<int>(e.cmd);
    // These are the request numbers from the first test plus one, for example 200 and 201. The
    // exceptions are 305 and 710, which have no request there.
    EXPECT_EQ(lobby, (std::set<int>{201, 203, 205, 301, 303, 305, 311, 351, 353, 355, 361, 363, 365, 367, 381,
                                    661, 663, 710}));
    ASSERT_EQ(LobbyEconomyNet::GameTable().size(), 1u);
    // 710 stands in both tables, so this notice is handled whether it comes from the lobby or from
    // the game room.
    EXPECT_EQ(static_cast<int>(LobbyEconomyNet::GameTable()[0].cmd), 710);
}
} // namespace zorvo::test
