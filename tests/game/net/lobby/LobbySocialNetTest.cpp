// The lobby social and progress messages: requests as they go out, answers with their effects.

#include "game/net/lobby/LobbySocialNet.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/net/session/ZorvoPacketDecode.h"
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
using ZorvoSocket::RANK_TYPE;

// Builds the body of an answer with "res" as its first key and the keys of `more` after it in the
// order given. In the cases below 20 stands for an accepted answer and 30 for a refused one. With
// `more` left out the body holds "res" alone, which is how the refusals without data are made.
MsgValue Res(int res, M more = {})
{
    M m{{"res", IntValue(res)}};
    // The loop variable is a non-const reference so that std::move really moves the values out of
    // `more`; through a const reference it would quietly copy them. `more` is the function's own
    // copy, so emptying it does not touch the caller's.
    for (auto& e : more)
        m.push_back(std::move(e));
    return MsgValue(std::move(m));
}

// One ranking entry, where only the rank, name and score vary. "country" holds a
// default-constructed value while "pic_url" holds an empty string, so the ranking cases also prove
// that an entry with no country text still counts. Ranks start at 0 here.
MsgValue Rank(int64_t rank, const char* name, int score)
{
    return MsgValue(M{{"rank", MsgValue::Int(rank)},
                      {"name", MsgValue(name)},
                      {"id", MsgValue("G1")},
                      {"country", MsgValue()},
                      {"pic_url", MsgValue("")},
                      {"score", IntValue(score)}});
}

// A mission at 1 of 3 steps and not yet rewarded. Only the id varies, because the cases compare
// how many missions reach the event and not what is in them.
MsgValue Mission(uint32_t id)
{
    return MsgValue(M{{"mis_id", UIntValue(id)},
                      {"category", UIntValue(1)},
                      {"cur_cnt", UIntValue(1)},
                      {"goal_cnt", UIntValue(3)},
                      {"archieved", UIntValue(0)},
                      {"rewarded", UIntValue(0)}});
}

// An event whose id alone varies, so that two calls with the same id give a true duplicate for the
// event list test.
MsgValue Event(uint32_t id)
{
    return MsgValue(M{{"event_id", UIntValue(id)},
                      {"event_type", UIntValue(1)},
                      {"name", MsgValue("e")},
                      {"start_seconds", MsgValue::Int(0)},
                      {"end_seconds", MsgValue::Int(100)}});
}

// The elements of an initializer list are const, so the values are copied into the array here and
// not moved.
MsgValue Array(std::initializer_list<MsgValue> items)
{
    return MsgValue(MsgValue::Array(items));
}

// One row of the answers test: a handler, the body it is given, and the whole log it must leave
// behind.
struct AnswerCase
{
    const char* name;
    // A pointer to a member function, so a row calls its handler directly and does not depend on
    // the command tables; those have a test of their own at the end.
    LobbySocialNet::Handler handler;
    MsgValue data;
    // Log lines in the order they must appear: "raise NAME(arguments)" for an event, "send N" for
    // a message with command N, and "reward id:count" for a reward that is queued.
    std::vector<std::string> effects;
};

using LobbySocialNetTest = LobbyNetTest<LobbySocialNet>;
using S = LobbySocialNet;
} // namespace

// Raises each request event by name and compares the one message that goes out. The comparison is
// made on text, so a key that is renamed, missing or moved fails the test even when the values are
// right.
TEST_F(LobbySocialNetTest, RequestsGoOutWithTheirKeysInOrderAndTheirRooms)
{
    // With false the raised events go over the real bus and are not captured in the log; outgoing
    // messages are still recorded in both `log` and `sent`.
    Record(net->link, false);
    struct Case
    {
        const char* event;
        ValueList args;
        // The room as the log writes it, "send" for the lobby or "game" for the game room, then a
        // space and the message as text.
        const char* wire;
    };
    // Several bodies hold more than the event's arguments. The friend ranking is given a platform
    // and a list, yet goes out with "start" 0 and "stop" -1. The two link requests carry the same
    // five keys and leave those they have no value for as empty strings. An empty friend list is
    // still written as [] and the request is still sent.
    const std::vector<Case> cases = {
        {"EVENT_NET_SEND_RQ_LOBBY_RANK", {RANK_TYPE::SPARE}, R"(send {"cmd":510,"data":{"ranktype":2}})"},
        {"EVENT_NET_SEND_RQ_GAME_RANK", {RANK_TYPE::STRIKE}, R"(game {"cmd":510,"data":{"ranktype":3}})"},
        {"EVENT_NET_SEND_RQ_COMMON_RANK_LIST",
         {RANK_TYPE::STAR, 0, 49},
         R"(send {"cmd":520,"data":{"ranktype":1,"start":0,"stop":49}})"},
        {"EVENT_NET_SEND_RQ_FRIEND_RANK_LIST",
         {std::string("google"), std::vector<std::string>{"a", "b"}},
         R"(send {"cmd":530,"data":{"platform_type":"google","list":["a","b"],"start":0,"stop":-1}})"},
        {"EVENT_NET_SEND_RQ_FRIEND_RANK_LIST",
         {std::string("google"), std::vector<std::string>{}},
         R"(send {"cmd":530,"data":{"platform_type":"google","list":[],"start":0,"stop":-1}})"},
        {"EVENT_NET_SEND_AUTH_REGIST",
         {std::string("tok")},
         R"(send {"cmd":400,"data":{"firebase":"tok","platform_id":"","platform_type":"","email":"","password":""}})"},
        {"EVENT_NET_SEND_AUTH_EXIST",
         {std::string("u1"), std::string("google")},
         R"(send {"cmd":410,"data":{"firebase":"","platform_id":"u1","platform_type":"google","email":"","password":""}})"},
        {"EVENT_NET_SEND_AUTH_LIST", {}, R"(send {"cmd":420,"data":{}})"},
        {"EVENT_NET_SEND_LOBBY_ACHIEVEMENT_LIST", {}, R"(send {"cmd":370,"data":{}})"},
        {"EVENT_NET_SEND_LOBBY_ACHIEVEMENT_REWARD", {1001u}, R"(send {"cmd":372,"data":{"achid":1001}})"},
        {"EVENT_NET_SEND_LOBBY_MISSION_LIST", {}, R"(send {"cmd":374,"data":{}})"},
        {"EVENT_NET_SEND_LOBBY_MISSION_REWARD", {3u}, R"(send {"cmd":376,"data":{"misid":3}})"},
        {"EVENT_NET_SEND_LOBBY_MISSION_COMPLETE", {4u}, R"(send {"cmd":378,"data":{"misid":4}})"},
        {"EVENT_NET_SEND_RQ_LOBBY_EVENT_LIST", {}, R"(send {"cmd":600,"data":{}})"},
        {"EVENT_NET_SEND_RQ_LOBBY_EVENT_REWARD_LIST", {10001u}, R"(send {"cmd":602,"data":{"evid":10001}})"},
        {"EVENT_NET_SEND_RQ_LOBBY_INBOX_LIST", {}, R"(send {"cmd":700,"data":{}})"},
        {"EVENT_NET_SEND_RQ_LOBBY_INBOX_GET", {7u}, R"(send {"cmd":702,"data":{"inboxid":7}})"},
        {"EVENT_NET_SEND_RQ_LOBBY_USER_LEAGUE_LIST", {}, R"(send {"cmd":800,"data":{}})"},
    };
    for (const Case& c : cases)
    {
        // Both records are emptied for each row because the checks read index 0; a leftover
        // message would be compared in place of the new one.
        log.clear();
        sent.clear();
        WyEventListener::Broadcast(c.event, c.args);
        // An assertion and not an expectation, since the next line indexes `sent[0]` and `log[0]`.
        // It also catches an event that is heard twice and sends two messages.
        ASSERT_EQ(sent.size(), 1u) << c.event;
        // The first four characters of the log line name the room. For the first row, "send"
        // joined to the message text gives `send {"cmd":510,"data":{"ranktype":2}}`.
        EXPECT_EQ(log[0].substr(0, 4) + " " + sent[0].ToDebugString(), c.wire) << c.event;
    }
    // The rank kind is an enumeration value, written like cmd: a signed integer.
    EXPECT_EQ(net::MessageData(sent.back())->GetKind(), MsgValue::Kind::Map);
}

// Calls the handlers directly with a prepared body and checks everything they raise, send or
// queue. Here raised events are captured in the log, so a handler's follow-up request shows as the
// event it raises and not as a message.
TEST_F(LobbySocialNetTest, AnswersHaveTheirEffectsInOrder)
{
    // A complete league record, because reading stops at a value of the wrong kind and leaves the
    // later fields unread. The event's log line shows the previous and next league, 2 and 3 here,
    // as "league(2->3)".
    const MsgValue league = MsgValue(M{{"assign", UIntValue(1)},
                                       {"reward", UIntValue(0)},
                                       {"reward_items", MsgValue::EmptyArray()},
                                       {"reward_chest", UIntValue(1012)},
                                       {"prev_league", UIntValue(2)},
                                       {"next_league", UIntValue(3)},
                                       {"prev_rank", MsgValue::Int(4)},
                                       {"next_rank", MsgValue::Int(0)},
                                       {"next_promotion_rank", MsgValue::Int(10)},
                                       {"next_relegation_rank", MsgValue::Int(40)},
                                       {"next_rank1", MsgValue::Int(1)},
                                       {"next_rank2", MsgValue::Int(3)},
                                       {"next_rank3", MsgValue::Int(10)},
                                       {"next_rank4", MsgValue::Int(30)},
                                       {"next_rank5", MsgValue::Int(50)},
                                       {"remain_seconds", UIntValue(600)},
                                       {"prev_ranklist", Array({Rank(0, "a", 5)})},
                                       {"next_ranklist", Array({Rank(0, "a", 5), Rank(1, "b", 4)})}});
    // Values within a row differ so that swapped arguments show: the world ranking's season 3 and
    // league 2 must arrive as (1,3,2,60,...). A malformed second entry out of three leaves
    // ranks[1], since reading ends there. Some handlers ignore "res" (a link made, the achievement
    // list), while refused rewards open the popup first and then still raise their event with
    // false. Achievement rewards pass the result before the id, mission rewards the id before the
    // result. Reward id 8 raises the tutorial event and sends 150 then 140; id 9 is queued with
    // its two groups as "9:2".
    const std::vector<AnswerCase> cases = {
        {"world ranking",
         &S::Receive_AK_COMMON_RANK_LIST,
         Res(20, {{"ranktype", IntValue(1)},
                  {"season", UIntValue(3)},
                  {"league", UIntValue(2)},
                  {"remain_seconds", UIntValue(60)},
                  {"ranklist", Array({Rank(0, "a", 9), Rank(1, "b", 8)})}}),
         {"raise EVENT_NET_RECEIVE_COMMON_RANK_LIST(1,3,2,60,ranks[2])"}},
        {"a bad entry is dropped with those after it",
         &S::Receive_AK_COMMON_RANK_LIST,
         Res(20,
             {{"ranktype", IntValue(1)},
              {"season", UIntValue(3)},
              {"league", UIntValue(2)},
              {"remain_seconds", UIntValue(60)},
              {"ranklist", Array({Rank(0, "a", 9), MsgValue(M{{"rank", MsgValue("x")}}), Rank(2, "c", 7)})}}),
         {"raise EVENT_NET_RECEIVE_COMMON_RANK_LIST(1,3,2,60,ranks[1])"}},
        {"world ranking refused",
         &S::Receive_AK_COMMON_RANK_LIST,
         Res(30),
         {"raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_FAILED\")"}},
        {"friends",
         &S::Receive_AK_FRIEND_RANK_LIST,
         Res(20, {{"ranklist", Array({Rank(0, "a", 1)})}}),
         {"raise EVENT_NET_RECEIVE_FRIEND_RANK_LIST(ranks[1])"}},
        {"friends refused",
         &S::Receive_AK_FRIEND_RANK_LIST,
         MsgValue::EmptyMap(),
         {"raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"ED_PACKET\")"}},
        {"link made, whatever res",
         &S::Receive_AK_AUTH_REGIST,
         Res(30, {{"success", MsgValue(true)}}),
         {"raise EVENT_NET_AUTH_REGIST_RECEIVED(true)"}},
        {"link exists",
         &S::Receive_AK_AUTH_EXIST,
         Res(20, {{"success", MsgValue(false)}}),
         {"raise EVENT_NET_AUTH_EXIST_RECEIVED(false)"}},
        {"links",
         &S::Receive_AK_AUTH_LIST,
         Res(20, {{"list", Array({MsgValue(M{{"platform_user_id", MsgValue("p")},
                                             {"platform_type", MsgValue("google")},
                                             {"account_id", MsgValue("G1")},
                                             {"created_at", MsgValue("2026")}})})}}),
         {"raise EVENT_NET_AUTH_LIST_RECEIVED(links[1])"}},
        {"achievements, whatever res",
         &S::Receive_AK_LOBBY_ACHIEVEMENT_LIST,
         Res(30),
         {"raise EVENT_NET_USER_ACHIEVEMENT_LIST(achievements[0])"}},
        {"achievement reward",
         &S::Receive_AK_LOBBY_ACHIEVEMENT_REWARD,
         Res(20, {{"achi", UIntValue(1001)}}),
         {"raise EVENT_NET_USER_ACHIEVEMENT_REWARD(true,1001)"}},
        {"achievement reward refused: popup first",
         &S::Receive_AK_LOBBY_ACHIEVEMENT_REWARD,
         Res(30, {{"achi", UIntValue(1001)}}),
         {"raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_FAILED\")",
          "raise EVENT_NET_USER_ACHIEVEMENT_REWARD(false,1001)"}},
        {"achievements done",
         &S::Receive_NT_ACHIEVEMENT,
         MsgValue(M{{"list", MsgValue::EmptyArray()}}),
         {"raise EVENT_NET_USER_ACHIEVEMENT_COMPLETE_LIST(achievements[0])"}},
        {"missions",
         &S::Receive_AK_LOBBY_MISSION_LIST,
         Res(20, {{"remain", UIntValue(3600)}, {"list", Array({Mission(1), Mission(2)})}}),
         {"raise EVENT_NET_USER_MISSION_LIST(missions[2],3600)"}},
        {"missions refused",
         &S::Receive_AK_LOBBY_MISSION_LIST,
         Res(30),
         {"raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_FAILED\")"}},
        {"mission reward: id first",
         &S::Receive_AK_LOBBY_MISSION_REWARD,
         Res(20, {{"mis", UIntValue(6)}}),
         {"raise EVENT_NET_USER_MISSION_REWARD(6,true)"}},
        {"mission reward refused",
         &S::Receive_AK_LOBBY_MISSION_REWARD,
         Res(30, {{"mis", UIntValue(6)}}),
         {"raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_FAILED\")",
          "raise EVENT_NET_USER_MISSION_REWARD(6,false)"}},
        {"mission completed",
         &S::Receive_AK_LOBBY_MISSION_COMPLETED,
         Res(20, {{"mis", UIntValue(2)}}),
         {"raise EVENT_NET_USER_MISSION_COMPLETE(2)"}},
        {"mission not completed",
         &S::Receive_AK_LOBBY_MISSION_COMPLETED,
         Res(30, {{"mis", UIntValue(2)}}),
         {"raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_FAILED\")",
          "raise EVENT_NET_USER_MISSION_COMPLETE_FAILED(2)"}},
        {"missions done",
         &S::Receive_NT_MISSION,
         MsgValue(M{{"list", Array({Mission(1)})}}),
         {"raise EVENT_NET_USER_MISSION_COMPLETE_LIST(missions[1])"}},
        {"tutorial reward",
         &S::Receive_NT_REWARD_ID,
         MsgValue(
             M{{"id", UIntValue(8)},
               {"items", Array({MsgValue(M{{"rare", IntValue(-1)}, {"items", MsgValue::EmptyArray()}})})}}),
         {"raise EVENT_TUTORIAL_REWARD_RECEIVED(groups[1])", "send 150", "send 140"}},
        {"store reward is queued",
         &S::Receive_NT_REWARD_ID,
         MsgValue(
             M{{"id", UIntValue(9)},
               {"items", Array({MsgValue(M{{"rare", IntValue(2)}, {"items", MsgValue::EmptyArray()}}),
                                MsgValue(M{{"rare", IntValue(3)}, {"items", MsgValue::EmptyArray()}})})}}),
         {"reward 9:2"}},
        {"reward without id", &S::Receive_NT_REWARD_ID, MsgValue::EmptyMap(), {"reward 0:0"}},
        {"mail list",
         &S::Receive_AK_LOBBY_INBOX_LIST,
         MsgValue(M{{"inbox", Array({MsgValue(M{{"inbox_idx", UIntValue(5)}})})}}),
         {"raise EVENT_NET_RECEIVE_LOBBY_INBOX_LIST(inbox[1])"}},
        {"mail list without key",
         &S::Receive_AK_LOBBY_INBOX_LIST,
         MsgValue::EmptyMap(),
         {"raise EVENT_NET_RECEIVE_LOBBY_INBOX_LIST(inbox[0])"}},
        {"one mail",
         &S::Receive_AK_LOBBY_INBOX_GET,
         MsgValue(M{{"inbox", MsgValue(M{{"inbox_idx", UIntValue(5)}})}}),
         {"raise EVENT_NET_RECEIVE_LOBBY_INBOX_GET(mail(5))"}},
        {"new mail",
         &S::Receive_NT_INBOX_NEW,
         MsgValue(),
         {"raise EVENT_NET_RECEIVE_LOBBY_INBOX_NEW()", "raise EVENT_NET_SEND_RQ_LOBBY_INBOX_LIST()"}},
        {"league",
         &S::Receive_AK_LOBBY_USER_LEAGUE_LIST,
         Res(20, {{"league", league}}),
         {"raise EVENT_NET_RECEIVE_USER_LEAGUE_LIST(league(2->3))"}},
        {"league refused",
         &S::Receive_AK_LOBBY_USER_LEAGUE_LIST,
         Res(30),
         {"raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_FAILED\")"}},
    };
    for (const AnswerCase& c : cases)
    {
        // Without this the effects of earlier rows would stay in the log and the exact comparison
        // below would fail from the second row on.
        log.clear();
        // std::invoke accepts the member pointer together with `net`, which is a pointer, so no
        // dereferencing is spelled out here.
        std::invoke(c.handler, net, c.data);
        // The whole log is compared, so an extra effect fails just as a missing or reordered one
        // does. The row's name tells which case failed, and the remaining rows still run.
        EXPECT_EQ(log, c.effects) << c.name;
    }
}

// The answer's rank counts from 0 and the stored one from 1, so 0 becomes 1 and 41 becomes 42. The
// first row carries res 30 and is stored all the same.
TEST_F(LobbySocialNetTest, TheEventRankSetsTheBestScoreAndTheOneBasedRankWhateverRes)
{
    struct Case
    {
        MsgValue data;
        int score;
        long long rank;
    };
    // The empty body comes last on purpose of order: the row before it leaves 7 and 42 in the
    // globals, so reading 0 and 1 afterwards shows that missing keys overwrite the old values with
    // 0 and 0 + 1.
    const std::vector<Case> cases = {
        {Res(30, {{"ranktype", IntValue(3)},
                  {"rank", MsgValue::Int(0)},
                  {"name", MsgValue("me")},
                  {"score", IntValue(180)}}),
         180, 1},
        {Res(20, {{"ranktype", IntValue(2)},
                  {"rank", MsgValue::Int(41)},
                  {"name", MsgValue("me")},
                  {"score", IntValue(7)}}),
         7, 42},
        {MsgValue::EmptyMap(), 0, 1},
    };
    for (const Case& c : cases)
    {
        log.clear();
        net->Receive_AK_COMMON_RANK(c.data);
        EXPECT_EQ(MyGlobals::EventBestScore, c.score);
        EXPECT_EQ(MyGlobals::EventModeRank, c.rank);
        // The screen is told even when the body is empty, and exactly once for each answer.
        EXPECT_EQ(log, std::vector<std::string>{"raise EVENT_UI_STRIKEMODE_RANK()"});
    }
}

// Calls the decoder without the handler, to see what a record holds when one of its values cannot
// be read.
TEST_F(LobbySocialNetTest, TheLeagueRecordIsReadKeyByKey)
{
    ZorvoSocket::UserLeagueList league;
    ZorvoSocket::ZorvoPacket res;
    // "prev_league" is text where a number belongs, and the keys after it are absent. The keys
    // before it are good, which lets the checks tell a partly filled record from one that was
    // rejected whole.
    ZorvoSocket::ZorvoPacketDecode::AK_LOBBY_USER_LEAGUE_LIST(
        Res(20, {{"league", MsgValue(M{{"assign", UIntValue(2)},
                                       {"reward", UIntValue(0)},
                                       {"reward_items", MsgValue::EmptyArray()},
                                       {"reward_chest", UIntValue(1012)},
                                       {"prev_league", MsgValue("bad")}})}}),
        res, league);
    // The result comes from "res" alone: a league record that breaks off in the middle does not
    // turn an accepted answer into a failure.
    EXPECT_EQ(res, ZorvoSocket::ZorvoPacket::RESPONSE_OK);
    // "assign" is 2 here, so any test for exactly 1 would fail; a value other than zero has to
    // read as true.
    EXPECT_TRUE(league.bAssign);
    EXPECT_FALSE(league.bReward);
    // Fields read before the bad value keep what they were given; nothing is rolled back.
    EXPECT_EQ(league.reward_chest, 1012u);
    EXPECT_EQ(league.prev_league, 0u) << "the read stopped at the bad value";
}

// Follows the event list into the shared net data and out again as requests. The steps build on
// one another: the reward tables are stored for an event from the list, and the mail notice is
// checked last with the sent messages cleared.
TEST_F(LobbySocialNetTest, AnEventListAsksForEachDistinctEventsRewardsOnceAndNewMailAsksForTheList)
{
    Record(net->link, false); // the data model raises over the real bus
    // Id 10001 appears twice, first and last, so the duplicate is not next to its twin and a check
    // against the previous entry alone would miss it.
    net->Receive_AK_LOBBY_EVENT_LIST(
        MsgValue(M{{"list", Array({Event(10001), Event(10002), Event(10001)})}}));
    std::vector<std::string> requests;
    for (const MsgValue& m : sent)
        requests.push_back(m.ToDebugString());
    // Two requests for three entries, in the order in which the ids first appear.
    EXPECT_EQ(requests, (std::vector<std::string>{R"({"cmd":602,"data":{"evid":10001}})",
                                                  R"({"cmd":602,"data":{"evid":10002}})"}));
    // Duplicates are left out of the requests but not out of the stored list, which keeps all
    // three entries.
    EXPECT_EQ(ZorvoNetData::EVENT_INFO().listEventInfo.size(), 3u);

    // One row of a reward table. Rows with the same event id belong to the same table, and here
    // the score tells them apart.
    const auto reward = [](uint32_t id, uint32_t score)
    {
        return MsgValue(M{{"event_id", UIntValue(id)},
                          {"score", UIntValue(score)},
                          {"coin", UIntValue(1)},
                          {"gold", UIntValue(0)},
                          {"time", UIntValue(0)},
                          {"rare", IntValue(1)}});
    };
    // Both rows name event 10001 and arrive in one answer, so they must end up together in a table
    // of two rows.
    net->Receive_AK_LOBBY_EVENT_REWARD_LIST(
        MsgValue(M{{"list", Array({reward(10001, 3), reward(10001, 6)})}}));
    // A later answer for the same event, with a single row. Replacing the table would leave 1 row
    // and appending would leave 3; the expected 2 shows that the first table stands.
    net->Receive_AK_LOBBY_EVENT_REWARD_LIST(MsgValue(M{{"list", Array({reward(10001, 9)})}}));
    // Checked before the lookup below because operator[] on a missing key would insert an empty
    // table instead of reporting that none was stored.
    ASSERT_EQ(ZorvoNetData::EVENT_INFO().m_dicEventReward.count(10001), 1u);
    EXPECT_EQ(ZorvoNetData::EVENT_INFO().m_dicEventReward[10001].size(), 2u)
        << "a table already stored stays";

    // Drops the two reward requests from above, so that the count of 1 below covers the mail
    // notice alone.
    sent.clear();
    // The notice has no body. Its handler raises the mail list request on the bus, where the same
    // object hears it and sends the message, so this passes through both the answer side and the
    // request side.
    net->Receive_NT_INBOX_NEW(MsgValue());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(net::ReadCommand(sent[0]), 700) << "sent in the lobby room from whichever room the notice came";
}

// Compares the commands of each room's table with a full list, so adding or removing a handler
// means changing the list here too.
TEST_F(LobbySocialNetTest, TheTablesListEveryAnswerOnce)
{
    // One set for each room, since a command may stand in both tables, as 511 does, but not twice
    // in one.
    std::set<int> lobby, game;
    // insert() reports false in `second` when the command is already in the set, which catches a
    // duplicate that comparing the finished sets would hide.
    for (const auto& e : LobbySocialNet::LobbyTable())
        EXPECT_TRUE(lobby.insert(static_cast<int>(e.cmd)).second);
    for (const auto& e : LobbySocialNet::GameTable())
        EXPECT_TRUE(game.insert(static_cast<int>(e.cmd)).second);
    // Sixteen of these are a request's command plus one, such as 511 for 510 and 801 for 800. The
    // other four, 450, 451, 460 and 705, have no request in the first test.
    EXPECT_EQ(lobby, (std::set<int>{511, 521, 531, 401, 411, 421, 371, 373, 450, 375,
                                    377, 379, 451, 601, 603, 460, 701, 703, 705, 801}));
    // The game room takes the three ranking answers and 450, 460 and 705. Command 451 is handled
    // in the lobby room only.
    EXPECT_EQ(game, (std::set<int>{511, 521, 531, 450, 460, 705}));
}
} // namespace zorvo::test
