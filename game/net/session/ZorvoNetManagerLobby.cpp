// The lobby session and profile traffic of the network session manager: the version question, the
// lobby entry with its tutorial step, the player's profile, inventory, bag state and stage records,
// the nickname and push-alarm changes, the tutorial-complete report, the withdrawal, the lobby text,
// the other-login notice and the operators' notices.

#include "engine/core/Log.h"
#include "game/core/LogMgr.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoNetData.h"
#include "game/match/ZorvoGameMaster.h"
#include "game/net/client/ConnectionManager.h"
#include "game/net/session/ZorvoNetManager.h"
#include "game/net/session/ZorvoPacketDecode.h"
#include "game/net/session/ZorvoPacketEncode.h"

namespace zorvo
{
using ZorvoSocket::ZorvoPacket;
using ZorvoSocket::ZorvoPacketDecode;
using ZorvoSocket::ZorvoPacketEncode;

// Goes through SetCommandHandler, which refuses a command its room's table does not list, so the
// three tables have to be filled before this runs. The result is not looked at here: a refused
// command shows up only in the log.
void ZorvoNetManager::RegisterLobbySession()
{
    using P = ZorvoPacket;
    // Wraps a member function pointer into the Handler form the tables store. The stored lambda
    // keeps a bare this; the tables are members of the same object, so both end together.
    auto on = [this](NetRoom room, P cmd, void (ZorvoNetManager::*handler)(const net::MsgValue&))
    { SetCommandHandler(room, cmd, [this, handler](const net::MsgValue& data) { (this->*handler)(data); }); };
    // clang-format off
    for (const NetRoom room : {NetRoom::Lobby, NetRoom::Match, NetRoom::Game})
    {
        // These three are installed in each of the three tables, since a message is looked up only
        // in its own room's table and they have to be handled whichever room the client is in.
        on(room, P::NT_PONG,                &ZorvoNetManager::Receive_NT_PONG);
        on(room, P::NT_USER_ANOTHER_LOGIN,  &ZorvoNetManager::Receive_NT_USER_ANOTHER_LOGIN);
        on(room, P::NT_COMMON_NOTICE,       &ZorvoNetManager::Receive_NT_COMMON_NOTICE);
    }
    // From here on the commands belong to the lobby table alone; in a match or game room they
    // would be dropped.
    on(NetRoom::Lobby, P::AK_LOBBY_ENTER,           &ZorvoNetManager::Receive_AK_LOBBY_ENTER);
    on(NetRoom::Lobby, P::AK_LOBBY_TUT_COMPLETE,    &ZorvoNetManager::Receive_AK_LOBBY_TUT_COMPLETE);
    on(NetRoom::Lobby, P::AK_SERVER_VERSION,        &ZorvoNetManager::Receive_AK_SERVER_VERSION);
    on(NetRoom::Lobby, P::AK_LOBBY_CHANGE_NICKNAME, &ZorvoNetManager::Receive_AK_LOBBY_CHANGE_NICKNAME);
    on(NetRoom::Lobby, P::AK_LOBBY_CHANGE_ACCOUNT,  &ZorvoNetManager::Receive_AK_LOBBY_CHANGE_ACCOUNT);
    on(NetRoom::Lobby, P::NT_LOBBY_MESSAGE,         &ZorvoNetManager::Receive_NT_LOBBY_MESSAGE);
    on(NetRoom::Lobby, P::CM_LOBBY_USER_INFO,       &ZorvoNetManager::Receive_CM_LOBBY_USER_INFO);
    on(NetRoom::Lobby, P::AK_LOBBY_USER_INFO,       &ZorvoNetManager::Receive_AK_LOBBY_USER_INFO);
    on(NetRoom::Lobby, P::AK_LOBBY_USER_ALLEY,      &ZorvoNetManager::Receive_AK_LOBBY_USER_ALLEY);
    on(NetRoom::Lobby, P::CM_LOBBY_USER_INVENTORY,  &ZorvoNetManager::Receive_CM_LOBBY_USER_INVENTORY);
    on(NetRoom::Lobby, P::AK_LOBBY_USER_INVENTORY,  &ZorvoNetManager::Receive_AK_LOBBY_USER_INVENTORY);
    on(NetRoom::Lobby, P::AK_LOBBY_USER_CHEST,      &ZorvoNetManager::Receive_AK_LOBBY_USER_CHEST);
    on(NetRoom::Lobby, P::AK_LOBBY_USER_UNREG,      &ZorvoNetManager::Receive_AK_LOBBY_USER_UNREG);
    // clang-format on
}

// --- senders ---------------------------------------------------------------------------------------

void ZorvoNetManager::Send_RQ_SERVER_VERSION()
{
    // The answer arrives in Receive_AK_SERVER_VERSION, which is what ends the VERSION_CHECK state.
    SendLobby(ZorvoPacketEncode::RQ_SERVER_VERSION());
}

void ZorvoNetManager::Send_NT_LOBBY_ENTER()
{
    // Sends the RQ_LOBBY_ENTER packet in spite of the NT in the method's name. Its answer,
    // AK_LOBBY_ENTER, carries the tutorial step and starts LobbyEntry.
    SendLobby(ZorvoPacketEncode::RQ_LOBBY_ENTER());
}

void ZorvoNetManager::Send_RQ_USER_INFO()
{
    SendLobby(ZorvoPacketEncode::RQ_USER_INFO());
}

void ZorvoNetManager::Send_RQ_USER_INVENTORY()
{
    SendLobby(ZorvoPacketEncode::RQ_USER_INVENTORY());
}

void ZorvoNetManager::Send_RQ_USER_CHEST()
{
    SendLobby(ZorvoPacketEncode::RQ_USER_CHEST());
}

void ZorvoNetManager::Send_RQ_CHANGE_NICKNAME(const std::string& nickname)
{
    SendLobby(ZorvoPacketEncode::RQ_CHANGE_NICKNAME(nickname));
}

void ZorvoNetManager::Send_RQ_CHANGE_ACCOUNT(const std::string& pushalarm)
{
    SendLobby(ZorvoPacketEncode::RQ_CHANGE_ACCOUNT(pushalarm));
}

void ZorvoNetManager::Send_RQ_LOBBY_TUT_COMPLETE()
{
    SendLobby(ZorvoPacketEncode::RQ_LOBBY_TUT_COMPLETE());
}

void ZorvoNetManager::Send_RQ_LOBBY_EVENT_LIST()
{
    SendLobby(ZorvoPacketEncode::RQ_LOBBY_EVENT_LIST());
}

void ZorvoNetManager::EVENT_NET_SEND_RQ_LOBBY_USER_INFO_AND_INVENTORY()
{
    // Two separate requests: each answer is written and announced by its own handler, so neither
    // waits for the other.
    Send_RQ_USER_INFO();
    Send_RQ_USER_INVENTORY();
}

void ZorvoNetManager::EVENT_NET_SEND_RQ_LOBBY_USER_CHEST()
{
    Send_RQ_USER_CHEST();
}

void ZorvoNetManager::EVENT_NET_CHANGE_NICK(const std::string& nickname)
{
    Send_RQ_CHANGE_NICKNAME(nickname);
}

void ZorvoNetManager::EVENT_NET_CHANGE_ACCOUNT(const std::string& pushalarm)
{
    Send_RQ_CHANGE_ACCOUNT(pushalarm);
}

void ZorvoNetManager::EVENT_NET_SEND_RQ_LOBBY_TUT_COMPLETE()
{
    // Reads the step that Receive_AK_LOBBY_ENTER stored, with 0 when none is stored. Steps up to
    // and including 3 send the report; from 4 on the request is ignored.
    if (PrefsMgr::Instance().GetInt(PrefsMgr::strTutorialStep, 0) <= 3)
        Send_RQ_LOBBY_TUT_COMPLETE();
}

void ZorvoNetManager::EVENT_NET_SEND_RQ_LOBBY_USER_UNREG()
{
    // Only asks. What the player sees is decided by the answer in Receive_AK_LOBBY_USER_UNREG.
    SendLobby(ZorvoPacketEncode::RQ_LOBBY_USER_UNREG());
}

// --- handlers --------------------------------------------------------------------------------------

void ZorvoNetManager::Receive_NT_PONG(const net::MsgValue&)
{
    // The payload is not read; the arrival alone counts as the sign of life that ConnectionManager
    // is told about.
    ZorvoSocket::ConnectionManager::Instance().HeartBeat();
}

void ZorvoNetManager::Receive_AK_SERVER_VERSION(const net::MsgValue& data)
{
    // Fills the server version members before the state changes below, because VERSION_CHECK_STATE
    // compares them as soon as its wait ends.
    ZorvoPacketDecode::AK_SERVER_VERSION(data, textFullVersionServer, versionMajorServer, versionMinorServer,
                                         versionMicroServer);
    LogMgr::Instance().LogFormat("server version {}", textFullVersionServer);
    // Names ON_LOBBY whatever the version is; this only ends the wait in VERSION_CHECK_STATE. On a
    // mismatch that routine returns without calling NextState, so the lobby routine does not
    // start.
    SetNextState(State::ON_LOBBY);
}

void ZorvoNetManager::Receive_AK_LOBBY_ENTER(const net::MsgValue& data)
{
    int32_t step = 0;
    ZorvoPacketDecode::AK_LOBBY_ENTER(data, step);
    // The step is kept twice: in MyGlobals for LobbyEntry, and in the preferences for the check
    // before the tutorial-complete report.
    MyGlobals::TutorialStep = step;
    PrefsMgr::Instance().SetInt(PrefsMgr::strTutorialStep, step);
    // A second answer replaces the running entry step, so two of them cannot both broadcast their
    // events.
    if (m_lobbyEntry.IsValid())
        StopRoutine(m_lobbyEntry);
    m_lobbyEntry = StartRoutine(LobbyEntry(), "LobbyEntry");
}

// Turns the stored tutorial step into one lobby event once the game master has started. Step 0
// enters the tutorial, step 1 starts its lobby part, step 2 matches no branch and broadcasts
// nothing, and step 3 or higher counts as finished and announces the normal lobby entry.
Routine ZorvoNetManager::LobbyEntry()
{
    co_await WaitUntil{[] { return ZorvoGameMaster::IsStarted; }};
    // Input is blocked before the short wait, not after it, so that the player cannot press
    // anything in the 0.2 seconds before the tutorial event.
    if (MyGlobals::TutorialStep == 0)
        WyEventListener::Broadcast("EVENT_UI_PREVENT_INPUT", {true});
    co_await WaitSeconds{constWaitingTime};
    // Read again after the wait, so a step changed in the meantime is the one that counts.
    const int step = MyGlobals::TutorialStep;
    if (step == 0)
        WyEventListener::Broadcast("EVENT_TUTORIAL_ENTER");
    else if (step == 1)
        WyEventListener::Broadcast("EVENT_TUTORIAL_LOBBY_START");
    else if (step > 2)
    {
        // Marked complete before the event, so a listener that reads the preference finds it set.
        PrefsMgr::Instance().SetInt(PrefsMgr::strTutorialComplete, 1);
        WyEventListener::Broadcast("EVENT_NET_RECEIVE_LOBBY_ENTER");
    }
}

void ZorvoNetManager::Receive_AK_LOBBY_TUT_COMPLETE(const net::MsgValue&)
{
    // The acknowledgement changes no stored step; that is written only when a lobby entry answer
    // arrives.
    LogMgr::Instance().Log("tutorial completion acknowledged");
}

void ZorvoNetManager::Receive_AK_LOBBY_CHANGE_NICKNAME(const net::MsgValue& data)
{
    ZorvoPacket res{};
    ZorvoPacketDecode::AK_LOBBY_CHANGE_NICKNAME(data, res);
    // Both outcomes are broadcast, with true only for RESPONSE_OK, so whoever asked for the change
    // also hears of a refusal.
    WyEventListener::Broadcast("EVENT_NET_RECEIVE_LOBBY_CHANGE_NICK", {res == ZorvoPacket::RESPONSE_OK});
}

void ZorvoNetManager::Receive_AK_LOBBY_CHANGE_ACCOUNT(const net::MsgValue& data)
{
    ZorvoPacket res{};
    ZorvoPacketDecode::AK_LOBBY_CHANGE_ACCOUNT(data, res);
    WyEventListener::Broadcast("EVENT_NET_RECEIVE_LOBBY_CHANGE_ACCOUNT", {res == ZorvoPacket::RESPONSE_OK});
}

void ZorvoNetManager::Receive_NT_LOBBY_MESSAGE(const net::MsgValue& data)
{
    // The text goes to the log only; players see notices through NT_COMMON_NOTICE.
    LogMgr::Instance().Log("lobby message: " + ZorvoPacketDecode::NT_LOBBY_MESSAGE(data));
}

namespace
{
// The profile of a user-info answer or push; the preferences of a new user go before the refresh
// events for the push and after them for the answer.
void WriteUserInfo(const net::MsgValue& data, bool deleteFirst)
{
    ZorvoSocket::UserInfo info;
    std::vector<ZorvoSocket::UserAlley> alleys;
    ZorvoSocket::UserRank rank;
    bool newuser = false;
    // The push and the answer are read by the same decoder, so their data must keep the same
    // layout.
    ZorvoPacketDecode::AK_LOBBY_USER_INFO(data, info, alleys, rank, newuser);
    // The profile is written before the refresh events, so listeners read the new values. Without
    // the data store the values are dropped, but the events still go out.
    if (ZorvoNetData::Static != nullptr)
    {
        netdata::Profile& profile = ZorvoNetData::PROFILE();
        profile.WriteProfile(info);
        profile.WriteAlleyInfo(std::move(alleys));
        profile.WriteRankInfo(rank);
    }
    // For a new user, removes the nickname and tutorial mark kept on this device, which would
    // otherwise carry over to the new profile. For a known user it does nothing.
    auto forget = [newuser]
    {
        if (!newuser)
            return;
        PrefsMgr::Instance().DeleteKey(PrefsMgr::strNickName);
        PrefsMgr::Instance().DeleteKey(PrefsMgr::strDoneTutorial);
    };
    // The order shows to a listener that reads those two keys while refreshing: for the push they
    // are already gone, for the answer they are still there.
    if (deleteFirst)
        forget();
    WyEventListener::Broadcast("EVENT_REFRESH_PROFILE");
    WyEventListener::Broadcast("EVENT_REFRESH_PLAYER_INFO");
    if (!deleteFirst)
        forget();
}

// Shared by the inventory push and the inventory answer. The list is stored before the three
// events, which go out even when the list is empty or there is no data store.
void WriteInventory(const net::MsgValue& data)
{
    std::vector<ZorvoSocket::UserItem> items;
    ZorvoPacketDecode::AK_LOBBY_USER_INVENTORY(data, items);
    if (ZorvoNetData::Static != nullptr)
        ZorvoNetData::PROFILE().WriteInventory(items);
    WyEventListener::Broadcast("EVENT_NET_INVEN_LOAD_DONE");
    WyEventListener::Broadcast("EVENT_UI_REFRESH_PIN_AMOUNT");
    WyEventListener::Broadcast("EVENT_UI_REFRESH_PIN_EQUIPMENT");
}
} // namespace

void ZorvoNetManager::Receive_CM_LOBBY_USER_INFO(const net::MsgValue& data)
{
    WriteUserInfo(data, true);
}

void ZorvoNetManager::Receive_AK_LOBBY_USER_INFO(const net::MsgValue& data)
{
    WriteUserInfo(data, false);
}

void ZorvoNetManager::Receive_AK_LOBBY_USER_ALLEY(const net::MsgValue& data)
{
    std::vector<ZorvoSocket::UserAlley> alleys;
    ZorvoPacketDecode::AK_LOBBY_USER_ALLEY(data, alleys);
    // Only the number of records is logged. The records in the profile are those that come with
    // the user info, written by WriteUserInfo.
    LogMgr::Instance().LogFormat("stage records: {}", alleys.size());
}

void ZorvoNetManager::Receive_CM_LOBBY_USER_INVENTORY(const net::MsgValue& data)
{
    WriteInventory(data);
}

void ZorvoNetManager::Receive_AK_LOBBY_USER_INVENTORY(const net::MsgValue& data)
{
    WriteInventory(data);
}

void ZorvoNetManager::Receive_AK_LOBBY_USER_CHEST(const net::MsgValue& data)
{
    ZorvoSocket::UserChest chest;
    // Decodes into a local, so a failed read cannot damage the stored chest. For example, a whole
    // answer followed by an unreadable one broadcasts the first chest twice; an unreadable one
    // with none stored broadcasts nothing.
    if (ZorvoPacketDecode::AK_LOBBY_USER_CHEST(data, chest))
        m_lastUserChest = chest;
    else if (!m_lastUserChest)
        return; // nothing readable yet: the slots keep what they show
    // An unreadable answer still answers the request, with the last chest read whole rather than a
    // half-decoded one over it.
    WyEventListener::Broadcast("EVENT_NET_RECEIVE_USER_CHEST", {*m_lastUserChest});
}

void ZorvoNetManager::Receive_AK_LOBBY_USER_UNREG(const net::MsgValue& data)
{
    ZorvoPacket res{};
    ZorvoPacketDecode::AK_LOBBY_USER_UNREG(data, res);
    // Success is left to the listeners of the event; any other result is shown to the player
    // directly as its result text.
    if (res == ZorvoPacket::RESPONSE_OK)
        WyEventListener::Broadcast("EVENT_NET_RECEIVE_LOBBY_USER_UNREG");
    else
        WyEventListener::Broadcast("EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE", {ZorvoSocket::ResultText(res)});
}

void ZorvoNetManager::Receive_NT_USER_ANOTHER_LOGIN(const net::MsgValue&)
{
    // Only announces the other login; this handler leaves the rooms, the socket and the state as
    // they are.
    WyEventListener::Broadcast("EVENT_NET_RECEIVE_NT_USER_ANOTHER_LOGIN");
}

void ZorvoNetManager::Receive_NT_COMMON_NOTICE(const net::MsgValue& data)
{
    std::vector<ZorvoSocket::GameNotice> notices;
    ZorvoPacketDecode::NT_COMMON_NOTICE(data, notices);
    // All notices of a message travel in one event as a list.
    WyEventListener::Broadcast("EVENT_NOTI_ALARM", {notices});
}
} // namespace zorvo
