// The network session manager without a server: its command tables, the dispatch rules, the version
// check, the lobby entry's tutorial step and the profile's refresh order.

#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "game/codec/GameMessage.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoTableManager.h"
#include "game/match/ZorvoGameMaster.h"
#include "game/net/session/ZorvoNetManager.h"
#include "game/net/session/ZorvoSocketManager.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace zorvo;
using net::MsgValue;
using P = ZorvoSocket::ZorvoPacket;

namespace
{
// Records the names of the events it hears, in order.
class EventLog : public Component
{
    ZORVO_CLASS(EventLog, Component)

public:
    // Tests compare this whole list, so a missing, extra or reordered event fails them. An event
    // without a method in this class leaves no entry.
    std::vector<std::string> heard;
    void EVENT_TUTORIAL_ENTER() { heard.push_back("EVENT_TUTORIAL_ENTER"); }
    void EVENT_TUTORIAL_LOBBY_START() { heard.push_back("EVENT_TUTORIAL_LOBBY_START"); }
    void EVENT_NET_RECEIVE_LOBBY_ENTER() { heard.push_back("EVENT_NET_RECEIVE_LOBBY_ENTER"); }
    void EVENT_UI_PREVENT_INPUT(bool on) { heard.push_back(on ? "EVENT_UI_PREVENT_INPUT" : "unblock"); }
    void EVENT_REFRESH_PROFILE()
    {
        // The key is looked up while the event is being delivered, so the entry shows whether the
        // nickname was removed before or after the refresh was broadcast.
        heard.push_back(PrefsMgr::Instance().HasKey(PrefsMgr::strNickName) ? "refresh, nick kept"
                                                                           : "refresh, nick gone");
    }
    void EVENT_NET_RECEIVE_LOBBY_CHANGE_NICK(bool ok) { heard.push_back(ok ? "nick ok" : "nick failed"); }
    void EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(const std::string& text)
    {
        heard.push_back("popup " + text);
    }
    void EVENT_NET_RECEIVE_USER_CHEST(const ZorvoSocket::UserChest& c)
    {
        // These are the first and the last key that the chest test puts into its record. A record
        // overwritten only in part would show as two different numbers, such as 5/3.
        heard.push_back("chest " + std::to_string(c.free_cnt) + "/" + std::to_string(c.slot_ad4));
    }

protected:
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
};
// AddListener gets only the class and a prefix, and C++ cannot list methods by itself, so a new
// EVENT_ method has to be entered here as well.
ZORVO_CLASS_INFO(EventLog, ZORVO_HANDLER(EVENT_TUTORIAL_ENTER) ZORVO_HANDLER(EVENT_TUTORIAL_LOBBY_START)
                               ZORVO_HANDLER(EVENT_NET_RECEIVE_LOBBY_ENTER)
                                   ZORVO_HANDLER(EVENT_UI_PREVENT_INPUT) ZORVO_HANDLER(EVENT_REFRESH_PROFILE)
                                       ZORVO_HANDLER(EVENT_NET_RECEIVE_LOBBY_CHANGE_NICK)
                                           ZORVO_HANDLER(EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE)
                                               ZORVO_HANDLER(EVENT_NET_RECEIVE_USER_CHEST))

MsgValue Msg(int32_t cmd, MsgValue data)
{
    // The command is a plain number rather than the enum, so that tests can also send values such
    // as -5 and 999.
    return net::MakeMessage(cmd, std::move(data));
}

// Puts the session manager and an event log into a bare runtime. Tests feed messages straight into
// the OnMessage methods and then read the log, the handler counters or the stored preferences.
// Work that a message leaves for later frames runs only when the test calls Step.
class NetManagerTest : public test::RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        PrefsMgr::UseStore(nullptr);
        // Lobby entry waits for this flag before its tutorial step goes on. It is up by default,
        // and the tutorial test lowers it to observe the waiting.
        ZorvoGameMaster::IsStarted = true;
        SceneObject* object = SceneObject::Create("Net");
        object->AddComponent<ZorvoSocketManager>();
        net = object->AddComponent<ZorvoNetManager>();
        events = SceneObject::Create("Events")->AddComponent<EventLog>();
    }
    void TearDown() override
    {
        // The flag and the tutorial step are static and outlive the fixture, so they are put back
        // here or the next test would start with this one's values.
        ZorvoGameMaster::IsStarted = false;
        MyGlobals::TutorialStep = 0;
        PrefsMgr::UseStore(nullptr);
        RuntimeTest::TearDown();
    }

    // A counting handler in place of the family's for cmd in room.
    int* Count(NetRoom room, P cmd)
    {
        // The handler and the fixture's list share ownership of the counter. The raw pointer
        // handed back therefore stays valid for the whole test, even if the handler is replaced.
        auto counter = std::make_shared<int>(0);
        counters.push_back(counter);
        // The room must carry cmd: otherwise SetCommandHandler returns false, nothing is installed
        // and the count stays at 0.
        net->SetCommandHandler(room, cmd, [counter](const MsgValue&) { ++*counter; });
        return counter.get();
    }

    ZorvoNetManager* net = nullptr;
    EventLog* events = nullptr;
    std::vector<std::shared_ptr<int>> counters;
};
} // namespace

TEST_F(NetManagerTest, EveryCommandOfTheThreeRoomsHasItsHandlerOnceTheFamiliesAreIn)
{
    size_t total = 0;
    // Gaps are collected instead of asserted one by one, so a single failure names them all as
    // room:command pairs.
    std::vector<std::string> missing;
    for (const NetRoom room : {NetRoom::Lobby, NetRoom::Match, NetRoom::Game})
        for (const P cmd : ZorvoNetManager::CommandList(room))
        {
            ++total;
            if (!net->HasCommandHandler(room, cmd))
                missing.push_back(std::to_string(static_cast<int>(room)) + ":" +
                                  std::to_string(static_cast<int>(cmd)));
        }
    // The sum of the three tables in the next test: 54 + 8 + 44 = 106. A command carried by
    // several rooms, such as NT_PONG, counts once for each.
    EXPECT_EQ(total, 106u);
    std::string list;
    for (const std::string& m : missing)
        list += " " + m;
    EXPECT_TRUE(missing.empty()) << "room:command with no handler:" << list;
}

TEST_F(NetManagerTest, EachRoomListsItsOwnCommandsAndNoOther)
{
    EXPECT_EQ(net->dicEventHandlerLobby.size(), 54u);
    EXPECT_EQ(net->dicEventHandlerMatch.size(), 8u);
    EXPECT_EQ(net->dicEventHandlerGame.size(), 44u);
    for (const NetRoom room : {NetRoom::Lobby, NetRoom::Match, NetRoom::Game})
    {
        // The table is keyed by command, so a duplicate in the list would collapse into one entry
        // and leave the list longer than the table.
        EXPECT_EQ(ZorvoNetManager::CommandList(room).size(), net->Table(room).size())
            << "a command listed twice";
        // The link and the two all-room notices are this manager's own in every room.
        for (const P cmd : {P::NT_PONG, P::NT_USER_ANOTHER_LOGIN, P::NT_COMMON_NOTICE})
            EXPECT_TRUE(net->HasCommandHandler(room, cmd));
    }
    EXPECT_TRUE(net->HasCommandHandler(NetRoom::Lobby, P::AK_SERVER_VERSION));
    EXPECT_TRUE(
        net->Table(NetRoom::Game).contains(P::NT_PING)); // the server's ping, answered in the game room

    // A family cannot put a command into a room that does not carry it.
    EXPECT_FALSE(net->SetCommandHandler(NetRoom::Match, P::AK_LOBBY_ENTER, [](const MsgValue&) {}));
    // The same command is refused here and accepted for the lobby on the next line, so the answer
    // depends on the pair of room and command and not on the command alone.
    EXPECT_FALSE(net->SetCommandHandler(NetRoom::Game, P::NT_MISSION_ID, [](const MsgValue&) {}));
    EXPECT_TRUE(net->SetCommandHandler(NetRoom::Lobby, P::NT_MISSION_ID, [](const MsgValue&) {}));
}

TEST_F(NetManagerTest, MessagesThatCannotBeHandledAreDroppedAndTheNextOneIsHandled)
{
    int* inLobby = Count(NetRoom::Lobby, P::AK_LOBBY_EQUIP_BOWL);
    int* inMatch = Count(NetRoom::Match, P::AK_MATCH_MAKING);
    // 301 is the number of AK_LOBBY_EQUIP_BOWL, so this message reaches the counter above. In the
    // same way 1011 reaches the AK_MATCH_MAKING counter, but only through the match room.
    const MsgValue ok = Msg(301, MsgValue::Map{{"res", net::IntValue(20)}});

    struct Case
    {
        const char* what;
        MsgValue message;
    };
    // The first four are malformed as messages: wrong type of cmd, no data, or no map at all. The
    // last three are well formed, but their number has no entry in the lobby's table.
    const Case dropped[] = {
        {"a string cmd",
         MsgValue(MsgValue::Map{{"cmd", MsgValue("AK_LOBBY_EQUIP_BOWL")}, {"data", MsgValue::EmptyMap()}})},
        {"no data key", net::MakeMessage(P::AK_LOBBY_EQUIP_BOWL)},
        {"not a map", MsgValue(MsgValue::Array{net::IntValue(301)})},
        {"a bare text", MsgValue("hello")},
        {"a negative cmd", Msg(-5, MsgValue::EmptyMap())},
        {"unknown in the lobby", Msg(999, MsgValue::EmptyMap())},
        {"a match command in the lobby", Msg(1011, MsgValue::EmptyMap())},
    };
    for (const Case& c : dropped)
    {
        net->OnMessageLobby(c.message);
        EXPECT_EQ(*inLobby, 0) << c.what;
        // A good message directly behind each bad one shows that the drop left the dispatch
        // working. The count is then set back to 0, so every case starts from the same point.
        net->OnMessageLobby(ok);
        EXPECT_EQ(*inLobby, 1) << "after " << c.what;
        *inLobby = 0;
    }
    // A lobby answer arriving in the match room is not known there.
    net->OnMessageMatch(Msg(101, MsgValue::Map{{"tut", MsgValue::EmptyMap()}}));
    net->OnMessageMatch(Msg(1011, MsgValue::EmptyMap()));
    EXPECT_EQ(*inMatch, 1);
    EXPECT_TRUE(events->heard.empty());
}

TEST_F(NetManagerTest, OnlyTheMatchRoomCatchesAHandlersError)
{
    net->SetCommandHandler(NetRoom::Match, P::CM_MATCH_DEAL,
                           [](const MsgValue&) { throw std::runtime_error("bad"); });
    net->SetCommandHandler(NetRoom::Lobby, P::AK_LOBBY_BUY_BOWL,
                           [](const MsgValue&) { throw std::runtime_error("bad"); });
    EXPECT_NO_THROW(net->OnMessageMatch(Msg(2100, MsgValue::EmptyMap())));
    // The lobby's dispatch lets the handler's exception travel on to whoever called
    // OnMessageLobby, while the match room's dispatch ends it inside.
    EXPECT_THROW(net->OnMessageLobby(Msg(201, MsgValue::EmptyMap())), std::runtime_error);
    // The lobby text is a bare string; another kind is an error of the lobby's dispatch.
    EXPECT_THROW(net->OnMessageLobby(Msg(109, MsgValue::EmptyMap())), std::exception);
    EXPECT_NO_THROW(net->OnMessageLobby(Msg(109, MsgValue("hello"))));
}

TEST_F(NetManagerTest, VersionCheckComparesMajorAndMinorOnly)
{
    const std::filesystem::path root = test::FreshTestFolder("net-version");
    std::filesystem::create_directories(root / "000.table");
    // The client's own version comes from this table and is 1.2.0 here. The table source has to be
    // set before LoadAll for this file to be the one read.
    std::ofstream(root / "000.table" / "version.csv") << "major,minor,micro\n1,2,0\n";
    ZorvoTableManager* tables = SceneObject::Create("Tables")->AddComponent<ZorvoTableManager>();
    tables->SetTableSource(root);
    tables->LoadAll();

    struct Case
    {
        MsgValue data;
        bool passes;
        const char* message;
    };
    const auto version = [](const char* text, int major, int minor, int micro)
    {
        return MsgValue(MsgValue::Map{{"version", MsgValue(text)},
                                      {"major", net::IntValue(major)},
                                      {"minor", net::IntValue(minor)},
                                      {"micro", net::IntValue(micro)}});
    };
    // Against 1.2.0, server version 1.2.7 passes because micro is ignored, and 1.3.0 fails on
    // minor. The third answer has no numbers, so they read as 0, and 0.0 does not match 1.2. The
    // message is built from the numbers, not from the version text, and is there even when the
    // check passes.
    const Case cases[] = {
        {version("1.2.7", 1, 2, 7), true, "server require v1.2.X.\nyou can not join the game."},
        {version("1.3.0", 1, 3, 0), false, "server require v1.3.X.\nyou can not join the game."},
        {MsgValue(MsgValue::Map{{"version", MsgValue("x")}}), false,
         "server require v0.0.X.\nyou can not join the game."},
    };
    for (const Case& c : cases)
    {
        // Each case starts from VERSION_CHECK, and the answer moves the state to ON_LOBBY
        // whichever version it brings. A mismatch shows only in CheckVersion.
        net->SetNextState(ZorvoNetManager::State::VERSION_CHECK);
        net->OnMessageLobby(Msg(11, c.data));
        EXPECT_EQ(net->GetState(), ZorvoNetManager::State::ON_LOBBY);
        EXPECT_EQ(net->CheckVersion(), c.passes) << c.message;
        EXPECT_EQ(net->VersionMessage(), c.message);
    }
    EXPECT_EQ(net->textFullVersionServer, "x");
    std::filesystem::remove_all(root);
}

TEST_F(NetManagerTest, LobbyEntryStartsTheTutorialStepOnceTheGameMasterRunsAndOnlyForTheLatestAnswer)
{
    const auto enter = [](int step) {
        return Msg(101, MsgValue::Map{{"tut", MsgValue(MsgValue::Map{{"tut_step", net::IntValue(step)}})}});
    };
    struct Case
    {
        MsgValue answer;
        std::vector<std::string> heard;
        int complete;
    };
    // Step 0 blocks input and enters the tutorial, step 1 starts its lobby part, and step 2 raises
    // none of the logged events. Step 3 counts as finished: it sets the completion preference to 1
    // and raises the normal lobby entry.
    const Case cases[] = {
        {enter(0), {"EVENT_UI_PREVENT_INPUT", "EVENT_TUTORIAL_ENTER"}, 0},
        {Msg(101, MsgValue::EmptyMap()),
         {"EVENT_UI_PREVENT_INPUT", "EVENT_TUTORIAL_ENTER"},
         0}, // no tut: step 0
        {enter(1), {"EVENT_TUTORIAL_LOBBY_START"}, 0},
        {enter(2), {}, 0},
        {enter(3), {"EVENT_NET_RECEIVE_LOBBY_ENTER"}, 1},
    };
    for (const Case& c : cases)
    {
        // Cleared for every case, so that a 1 found afterwards can only come from this case's
        // answer.
        PrefsMgr::Instance().SetInt(PrefsMgr::strTutorialComplete, 0);
        events->heard.clear();
        ZorvoGameMaster::IsStarted = false;
        net->OnMessageLobby(c.answer);
        Step(20, 0.02); // nothing until the game master runs
        EXPECT_TRUE(events->heard.empty());
        ZorvoGameMaster::IsStarted = true;
        Step(20, 0.02);
        EXPECT_EQ(events->heard, c.heard);
        EXPECT_EQ(PrefsMgr::Instance().GetInt(PrefsMgr::strTutorialComplete), c.complete);
    }
    // Two answers in quick succession: the routine runs once, for the later one.
    events->heard.clear();
    // No frame runs between the two answers, so the first routine has had no chance to act. If
    // both ran, the log would also hold the two events of step 0.
    net->OnMessageLobby(enter(0));
    net->OnMessageLobby(enter(1));
    Step(20, 0.02);
    EXPECT_EQ(events->heard, (std::vector<std::string>{"EVENT_TUTORIAL_LOBBY_START"}));
    EXPECT_EQ(PrefsMgr::Instance().GetInt(PrefsMgr::strTutorialStep), 1);
}

TEST_F(NetManagerTest, ANewUsersNicknameIsForgottenAfterTheAnswersRefreshAndBeforeThePushs)
{
    const MsgValue data(MsgValue::Map{{"userinfo", MsgValue::EmptyMap()},
                                      {"alleys", MsgValue::EmptyArray()},
                                      {"name", MsgValue("p")},
                                      {"rank", net::IntValue(7)},
                                      {"score", net::IntValue(1)},
                                      {"newuser", MsgValue(true)}});
    // Only the presence of the key matters to the log, so the value 1 is arbitrary.
    PrefsMgr::Instance().SetInt(PrefsMgr::strNickName, 1);
    net->OnMessageLobby(Msg(151, data)); // the answer
    // Put back so that the push also starts with the key present. Only then does "nick gone" prove
    // that the push removed it before its refresh.
    PrefsMgr::Instance().SetInt(PrefsMgr::strNickName, 1);
    net->OnMessageLobby(Msg(110, data)); // the push
    EXPECT_EQ(events->heard, (std::vector<std::string>{"refresh, nick kept", "refresh, nick gone"}));
    EXPECT_EQ(ZorvoNetData::PROFILE().rank, 7); // the profile is written, even from an empty user-info map
    // An empty alley list still counts as received: the optional is set, which keeps it apart from
    // a list that never came.
    EXPECT_TRUE(ZorvoNetData::PROFILE().listAlleyParticipateInfo.has_value());
}

TEST_F(NetManagerTest, NicknameAndWithdrawalAnswersReportTheirResult)
{
    // For the nickname, res 20 is success and a res that is not a number is a failure. The
    // withdrawal answer turns its result into popup text instead: 41 gives RESPONSE_OUT_OF_COIN,
    // and a missing res gives ED_PACKET.
    net->OnMessageLobby(Msg(131, MsgValue::Map{{"res", net::IntValue(20)}}));
    net->OnMessageLobby(Msg(131, MsgValue::Map{{"res", MsgValue("x")}}));
    net->OnMessageLobby(Msg(901, MsgValue::Map{{"res", net::IntValue(41)}}));
    net->OnMessageLobby(Msg(901, MsgValue::EmptyMap()));
    EXPECT_EQ(events->heard, (std::vector<std::string>{"nick ok", "nick failed", "popup RESPONSE_OUT_OF_COIN",
                                                       "popup ED_PACKET"}));
}

TEST_F(NetManagerTest, AChestAnswerThatDoesNotReadWholeKeepsTheLastChestReadWhole)
{
    // Every key of the record, each with the value n.
    const auto chest = [](int n, const char* drop)
    {
        MsgValue::Map m;
        // Six single keys and five slots of five fields make 31 keys, with slot_ad4 added last.
        std::vector<std::string> keys = {"free_cnt", "free_time", "free_gold",
                                         "free_id",  "vic_cnt",   "slot_coin0"};
        for (const char* stem : {"slot_status", "slot_id", "slot_time", "slot_gold", "slot_ad"})
            for (int i = 0; i < 5; ++i)
                keys.push_back(stem + std::to_string(i));
        for (const std::string& k : keys)
            if (k != drop)
                m.emplace_back(k, net::IntValue(n));
        return MsgValue(MsgValue::Map{{"chest", MsgValue(std::move(m))}});
    };
    const int32_t answer = static_cast<int32_t>(P::AK_LOBBY_USER_CHEST);
    net->OnMessageLobby(Msg(answer, chest(1, "slot_ad4"))); // unreadable before any: nothing to keep
    net->OnMessageLobby(Msg(answer, chest(3, "")));
    net->OnMessageLobby(Msg(answer, chest(5, "slot_ad4"))); // stops at the last key
    net->OnMessageLobby(Msg(answer, MsgValue::EmptyMap())); // no record at all
    net->OnMessageLobby(Msg(answer, chest(7, "")));
    // Five answers give four events. The first has no earlier chest to fall back on and stays
    // silent. The broken record of 5s and the empty answer each raise the event again with the
    // stored 3s, and the whole record of 7s then replaces them.
    EXPECT_EQ(events->heard, (std::vector<std::string>{"chest 3/3", "chest 3/3", "chest 3/3", "chest 7/7"}));
}
