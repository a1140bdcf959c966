// The match-making and game rooms' handlers as the session dispatches them, one table each: the
// message (well formed, with fields missing, with a failed result or an unknown slot) and what it
// leaves behind: the bus events in order, and the session's or the data model's state.

#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "game/codec/GameMessage.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoSocketMessages.h"
#include "game/match/ZorvoGameMaster.h"
#include "game/net/session/ZorvoNetManager.h"
#include "game/net/session/ZorvoSocketManager.h"
#include "tests/support/RuntimeFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace zorvo;
using net::MsgValue;
using P = ZorvoSocket::ZorvoPacket;

namespace
{
// Writes what the two rooms' handlers raise, one line per event.
class RoomEvents : public Component
{
    ZORVO_CLASS(RoomEvents, Component)

public:
    // Handlers append in the order they are called, so comparing this list with a row's expected
    // lines checks the order and number of events as well as their text.
    std::vector<std::string> log;
    void EVENT_NET_RECEIVE_DOUBLEMODE_GO() { log.push_back("bet go"); }
    void EVENT_NET_RECEIVE_DOUBLEMODE_STOP() { log.push_back("bet stop"); }
    // One event carries both directions: true is logged as "rival away" and false as "rival back",
    // so a handler that passes the wrong flag fails by its text.
    void EVENT_NET_GAME_WAIT_RIVAL(bool waiting) { log.push_back(waiting ? "rival away" : "rival back"); }
    // The number takes fmt's shortest form, so 4.5f becomes "remain 4.5" and 0.0f becomes "remain
    // 0"; the expected lines rely on that spelling.
    void EVENT_REFRESH_REMAIN_TIME(float seconds) { log.push_back(fmt::format("remain {}", seconds)); }
    void EVENT_NET_GAME_RECEIVE_SPAWN_ITEMS_SCORE(int score)
    {
        log.push_back(fmt::format("box bonus {}", score));
    }
    // The arguments come as slot, index, type but are printed type first: slot 1, index 4 and type
    // SC give "box SC at 4 of 1".
    void EVENT_NET_GAME_RECEIVE_SPAWN_ITEMS_INDEX(int slot, int index, const std::string& type)
    {
        log.push_back(fmt::format("box {} at {} of {}", type, index, slot));
    }
    // Only the bowl's id is written, so its level, quantity and equip values do not take part in
    // the comparison.
    void EVENT_NET_RECEIVE_GAME_EQUIP_BOWL(bool mine, const ZorvoSocket::UserItem& bowl)
    {
        log.push_back(fmt::format("equip {} {}", mine ? "mine" : "rival's", bowl.item_id));
    }
    void EVENT_INSTANTIATE_FOR_CHANGE_BOWL(int id) { log.push_back(fmt::format("ball {}", id)); }
    // Logs how many items came, not which ones; the lists in the table can therefore hold any
    // items of the right number.
    void EVENT_ITEM_RIVAL_CHANGED(const std::vector<ZorvoSocket::UserItem>& items)
    {
        log.push_back(fmt::format("rival items {}", items.size()));
    }
    void EVENT_ITEM_COUNT_CHANGED(const std::vector<ZorvoSocket::UserItem>& items)
    {
        log.push_back(fmt::format("my items {}", items.size()));
    }
    void EVENT_ITEM_UI_Disable() { log.push_back("items off"); }
    void EVENT_GOTO_IDLE() { log.push_back("idle"); }
    void EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(const std::string& text) { log.push_back("popup " + text); }
    void EVENT_NET_RECEIVE_MATCH_MAKING_SUCCESS() { log.push_back("matched"); }

protected:
    // Subscribes by class and prefix, not method by method; the methods themselves are named in
    // ZORVO_CLASS_INFO below.
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
};
} // namespace
// Names the same fourteen EVENT_ methods as the class body. Keep the two in step when a handler is
// added or renamed: AddListener is given only the class, the object and the prefix, and no method
// pointers.
ZORVO_CLASS_INFO(
    RoomEvents,
    ZORVO_HANDLER(EVENT_NET_RECEIVE_DOUBLEMODE_GO) ZORVO_HANDLER(EVENT_NET_RECEIVE_DOUBLEMODE_STOP)
        ZORVO_HANDLER(EVENT_NET_GAME_WAIT_RIVAL) ZORVO_HANDLER(EVENT_REFRESH_REMAIN_TIME)
            ZORVO_HANDLER(EVENT_NET_GAME_RECEIVE_SPAWN_ITEMS_SCORE)
                ZORVO_HANDLER(EVENT_NET_GAME_RECEIVE_SPAWN_ITEMS_INDEX)
                    ZORVO_HANDLER(EVENT_NET_RECEIVE_GAME_EQUIP_BOWL)
                        ZORVO_HANDLER(EVENT_INSTANTIATE_FOR_CHANGE_BOWL)
                            ZORVO_HANDLER(EVENT_ITEM_RIVAL_CHANGED) ZORVO_HANDLER(EVENT_ITEM_COUNT_CHANGED)
                                ZORVO_HANDLER(EVENT_ITEM_UI_Disable) ZORVO_HANDLER(EVENT_GOTO_IDLE)
                                    ZORVO_HANDLER(EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE)
                                        ZORVO_HANDLER(EVENT_NET_RECEIVE_MATCH_MAKING_SUCCESS))

namespace
{
using Lines = std::vector<std::string>;

MsgValue Map(MsgValue::Map fields)
{
    return MsgValue(std::move(fields));
}
MsgValue Int(int64_t v)
{
    return net::IntValue(v);
}
// An item of type BO with level 1, quantity 1 and equip 1; only the id differs between calls. The
// item lists reuse it as filler with ids 1 to 3, because their events are logged by count alone.
MsgValue Bowl(int id)
{
    return Map({{"item_type", MsgValue("BO")},
                {"item_id", Int(id)},
                {"item_level", Int(1)},
                {"item_qty", Int(1)},
                {"item_equip", Int(1)}});
}

// Puts both managers on one scene object and the recorder on another. The tests call the net
// manager's OnMessage methods directly, so no connection takes part.
class RoomHandlersTest : public test::RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        PrefsMgr::UseStore(nullptr);
        // IsStarted is static and outlives the fixture, so TearDown puts it back to false for the
        // tests that follow.
        ZorvoGameMaster::IsStarted = true;
        SceneObject* object = SceneObject::Create("Net");
        object->AddComponent<ZorvoSocketManager>();
        net = object->AddComponent<ZorvoNetManager>();
        // The recorder has to exist before a message is dispatched, since an event raised earlier
        // would not reach the log.
        events = SceneObject::Create("Events")->AddComponent<RoomEvents>();
    }
    void TearDown() override
    {
        ZorvoGameMaster::IsStarted = false;
        PrefsMgr::UseStore(nullptr);
        RuntimeTest::TearDown();
    }
    // Hands over the lines since the last call and leaves the log empty for the next row. A
    // moved-from vector is valid but its contents are unspecified, hence the explicit clear().
    Lines Take()
    {
        Lines taken = std::move(events->log);
        events->log.clear();
        return taken;
    }

    // Both pointers are borrowed: the components are created through their scene objects, and the
    // fixture does not delete them.
    ZorvoNetManager* net = nullptr;
    RoomEvents* events = nullptr;
};

// One table row. The name goes into the failure trace, data is the body sent under cmd, and raised
// must match the log exactly, so an empty list demands silence rather than skipping the
// comparison.
struct Case
{
    const char* name;
    P cmd;
    MsgValue data;
    Lines raised;
    // Optional: a row that gives {} leaves the function empty. The loops test it first because
    // calling an empty std::function throws std::bad_function_call.
    std::function<void(ZorvoNetData&, ZorvoNetManager&)> check;
};

// The rows share one manager and one data model, in table order, so what one row stores is still
// there when the next begins.
TEST_F(RoomHandlersTest, MatchMakingRoom)
{
    using State = ZorvoNetManager::State;
    const Case cases[] = {
        {"the deal: the stake and the coins before and after",
         P::CM_MATCH_DEAL,
         Map({{"deal", Int(200)}, {"before", Int(1000)}, {"after", Int(800)}}),
         {},
         [](ZorvoNetData& d, ZorvoNetManager& n)
         {
             // matchDealInfo is optional, so its presence is asserted before it is dereferenced. A
             // failed ASSERT leaves only this lambda; the loop goes on with the next row.
             ASSERT_TRUE(d.matchDealInfo.has_value());
             EXPECT_EQ(d.matchDealInfo->coin_deal, 200);
             EXPECT_EQ(d.matchDealInfo->coin_before, 1000);
             EXPECT_EQ(d.matchDealInfo->coin_after, 800);
             EXPECT_EQ(n.GetState(), State::ENTER_GAME);
         }},
        {"a deal without its fields is a zero deal, and the game still starts",
         P::CM_MATCH_DEAL,
         MsgValue::EmptyMap(),
         {},
         [](ZorvoNetData& d, ZorvoNetManager& n)
         {
             // The row before left 200, 1000 and 800 here, so zeros show that this message
             // replaced the deal instead of filling in only the fields it had.
             ASSERT_TRUE(d.matchDealInfo.has_value());
             EXPECT_EQ(d.matchDealInfo->coin_deal, 0);
             EXPECT_EQ(d.matchDealInfo->coin_after, 0);
             EXPECT_EQ(n.GetState(), State::ENTER_GAME);
         }},
        {"a failed match making goes idle, back to the lobby, and says why",
         P::CM_MATCH_MAKING_FAILED,
         Map({{"res", Int(42)}}),
         {"idle", "popup RESPONSE_OUT_OF_GOLD"},
         [](ZorvoNetData&, ZorvoNetManager& n) { EXPECT_EQ(n.GetState(), State::ENTER_LOBBY); }},
        {"a success with an opponent stores the rival and the oil",
         P::CM_MATCH_MAKING_SUCCESS,
         Map({{"opponent", Map({{"account_id", MsgValue("R-7")}, {"name", MsgValue("Rita")}})},
              {"opp_remote", MsgValue(true)},
              {"roomId", MsgValue("room1")},
              {"password", MsgValue("pw")},
              {"alley_id", Int(10002)},
              {"oil_zone", Int(3)},
              {"opp_inven", MsgValue(MsgValue::Array{Bowl(1000201)})}}),
         {"matched"},
         [](ZorvoNetData& d, ZorvoNetManager& n)
         {
             // The match is announced because the opponent has an account_id. In the next row the
             // opponent has only a name: no event is raised, yet the room is still stored as
             // room2.
             EXPECT_EQ(d.profileRival.name, "Rita");
             EXPECT_EQ(n.roomId, "room1");
             EXPECT_EQ(n.alleyId, 10002);
         }},
        {"a success without an opponent's account announces no match",
         P::CM_MATCH_MAKING_SUCCESS,
         Map({{"opponent", Map({{"name", MsgValue("Nobody")}})},
              {"opp_remote", MsgValue(false)},
              {"roomId", MsgValue("room2")},
              {"password", MsgValue("pw")},
              {"alley_id", Int(10001)},
              {"oil_zone", Int(1)},
              {"opp_inven", MsgValue(MsgValue::Array{})}}),
         {},
         [](ZorvoNetData&, ZorvoNetManager& n) { EXPECT_EQ(n.roomId, "room2"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The rows end in different states: a deal leaves ENTER_GAME and a failure ENTER_LOBBY.
        // Setting ON_MATCH each time gives every row the same start.
        net->SetNextState(State::ON_MATCH);
        net->OnMessageMatch(net::MakeMessage(static_cast<int32_t>(c.cmd), c.data));
        // Take() empties the log even when the comparison fails, so one bad row does not add its
        // lines to the next.
        EXPECT_EQ(Take(), c.raised);
        if (c.check)
            c.check(*ZorvoNetData::Static, *net);
    }
}

TEST_F(RoomHandlersTest, GameRoom)
{
    // Fixes whose slot is whose for the table: 1 is mine and 0 the rival's, so a ball change in
    // slot 1 logs "equip mine" and in slot 0 "equip rival's", while 2, 5 and 7 belong to nobody
    // and raise nothing.
    net->mySlot = 1;
    // A missing timer counts as 0 and does not suppress its event. A ball change raises two events
    // in a fixed order, equip and then ball, and needs two things: res 20, and slot 0 or 1. The
    // row with res 42 breaks the first condition and the row with slot 5 the second, so each shows
    // its own check at work.
    const Case cases[] = {
        {"the bet goes on", P::AK_GAME_BET_GO, MsgValue::EmptyMap(), {"bet go"}, {}},
        {"the bet stops", P::AK_GAME_BET_STOP, MsgValue::EmptyMap(), {"bet stop"}, {}},
        {"the rival left: the wait begins",
         P::NT_GAME_WAIT_LEAVE_OPPONENT,
         MsgValue::EmptyMap(),
         {"rival away"},
         {}},
        {"the rival is back with the rejoin timer in milliseconds",
         P::NT_GAME_REJOIN_OPPONENT,
         Map({{"slot", Int(0)}, {"remain_timer", Int(4500)}}),
         {"rival back", "remain 4.5"},
         {}},
        {"a rejoin without its timer leaves no time",
         P::NT_GAME_REJOIN_OPPONENT,
         Map({{"slot", Int(0)}}),
         {"rival back", "remain 0"},
         {}},
        {"the item box's bonus",
         P::NT_GAME_SPAWN_ITEMS_SCORE,
         Map({{"slot", Int(1)}, {"score", Int(30)}}),
         {"box bonus 30"},
         {}},
        {"an item box in a slot of the game",
         P::NT_GAME_SPAWN_ITEMS_INDEX,
         Map({{"slot", Int(1)}, {"index", Int(4)}, {"itemtype", MsgValue("SC")}}),
         {"box SC at 4 of 1"},
         {}},
        {"an item box in no slot of the game is dropped",
         P::NT_GAME_SPAWN_ITEMS_INDEX,
         Map({{"slot", Int(2)}, {"index", Int(4)}, {"itemtype", MsgValue("SC")}}),
         {},
         {}},
        {"my ball change answered",
         P::NT_GAME_EQUIP_BOWL,
         Map({{"res", Int(20)}, {"slot", Int(1)}, {"bowl", Bowl(1000301)}}),
         {"equip mine 1000301", "ball 1000301"},
         {}},
        {"the rival's ball change answered",
         P::NT_GAME_EQUIP_BOWL,
         Map({{"res", Int(20)}, {"slot", Int(0)}, {"bowl", Bowl(1000302)}}),
         {"equip rival's 1000302", "ball 1000302"},
         {}},
        {"a failed ball change changes nothing",
         P::NT_GAME_EQUIP_BOWL,
         Map({{"res", Int(42)}, {"slot", Int(1)}, {"bowl", Bowl(1000303)}}),
         {},
         {}},
        {"a ball change for no slot changes nothing",
         P::NT_GAME_EQUIP_BOWL,
         Map({{"res", Int(20)}, {"slot", Int(5)}, {"bowl", Bowl(1000304)}}),
         {},
         {}},
        {"my items counted",
         P::NT_GAME_UPDATE_ITEM,
         Map({{"slot", Int(1)}, {"items", MsgValue(MsgValue::Array{Bowl(1), Bowl(2)})}}),
         {"my items 2"},
         {}},
        {"the rival's items: mine switch off while the rival's change",
         P::NT_GAME_UPDATE_ITEM,
         Map({{"slot", Int(0)}, {"items", MsgValue(MsgValue::Array{Bowl(3)})}}),
         {"items off", "rival items 1"},
         {}},
        {"items of no slot are dropped", P::NT_GAME_UPDATE_ITEM, Map({{"slot", Int(7)}}), {}, {}},
        {"the give-up answer is only logged", P::AK_GAME_GIVEUP, Map({{"res", Int(20)}}), {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        net->OnMessageGame(net::MakeMessage(static_cast<int32_t>(c.cmd), c.data));
        // The log is read without a frame step in between, so the handlers must raise their events
        // during the call itself; one put off to a later frame would be missed here and turn up in
        // another row.
        EXPECT_EQ(Take(), c.raised);
        if (c.check)
            c.check(*ZorvoNetData::Static, *net);
    }
}
} // namespace
