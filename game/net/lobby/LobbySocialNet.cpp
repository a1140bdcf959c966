/*
 * Carries the lobby's rankings, account links, achievements, missions, events, inbox and league
 * between the screens and the server. Bus events become messages, some directly and some through a
 * Send_ method, and answers come back through the two handler tables. Most answers end as another
 * bus event, but three go elsewhere: the player's own rank is put in MyGlobals, event data is
 * saved in ZorvoNetData, and rewards go to the queue behind link.addReward. Answers that a screen
 * waits for with the busy indicator end that wait before their result is checked.
 */
#include "game/net/lobby/LobbySocialNet.h"

#include "game/core/LogMgr.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/ProceedingMgr.h"
#include "game/data/ZorvoNetData.h"
#include "game/net/session/ZorvoPacketDecode.h"
#include "game/net/session/ZorvoPacketEncode.h"

#include <array>

namespace zorvo
{
using ZorvoSocket::RANK_TYPE;
using ZorvoSocket::REWARD_TYPE;
using ZorvoSocket::ZorvoPacket;
using Decode = ZorvoSocket::ZorvoPacketDecode;
using Encode = ZorvoSocket::ZorvoPacketEncode;

// clang-format off
ZORVO_CLASS_INFO(LobbySocialNet,
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_RANK)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_GAME_RANK)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_COMMON_RANK_LIST)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_FRIEND_RANK_LIST)
    ZORVO_HANDLER(EVENT_NET_SEND_AUTH_REGIST)
    ZORVO_HANDLER(EVENT_NET_SEND_AUTH_EXIST)
    ZORVO_HANDLER(EVENT_NET_SEND_AUTH_LIST)
    ZORVO_HANDLER(EVENT_NET_SEND_LOBBY_ACHIEVEMENT_LIST)
    ZORVO_HANDLER(EVENT_NET_SEND_LOBBY_ACHIEVEMENT_REWARD)
    ZORVO_HANDLER(EVENT_NET_SEND_LOBBY_MISSION_LIST)
    ZORVO_HANDLER(EVENT_NET_SEND_LOBBY_MISSION_REWARD)
    ZORVO_HANDLER(EVENT_NET_SEND_LOBBY_MISSION_COMPLETE)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_EVENT_LIST)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_EVENT_REWARD_LIST)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_INBOX_LIST)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_INBOX_GET)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_USER_LEAGUE_LIST))

std::span<const LobbySocialNet::Entry> LobbySocialNet::LobbyTable()
{
    // Static because the returned span points into it. The size must match the rows: one that is
    // too large would compile and leave entries with a null handler at the end.
    static const std::array<Entry, 20> table{{
        {ZorvoPacket::AK_COMMON_RANK, &LobbySocialNet::Receive_AK_COMMON_RANK},
        {ZorvoPacket::AK_COMMON_RANK_LIST, &LobbySocialNet::Receive_AK_COMMON_RANK_LIST},
        {ZorvoPacket::AK_FRIEND_RANK_LIST, &LobbySocialNet::Receive_AK_FRIEND_RANK_LIST},
        {ZorvoPacket::AK_AUTH_REGIST, &LobbySocialNet::Receive_AK_AUTH_REGIST},
        {ZorvoPacket::AK_AUTH_EXIST, &LobbySocialNet::Receive_AK_AUTH_EXIST},
        {ZorvoPacket::AK_AUTH_LIST, &LobbySocialNet::Receive_AK_AUTH_LIST},
        {ZorvoPacket::AK_LOBBY_ACHIEVEMENT_LIST, &LobbySocialNet::Receive_AK_LOBBY_ACHIEVEMENT_LIST},
        {ZorvoPacket::AK_LOBBY_ACHIEVEMENT_REWARD, &LobbySocialNet::Receive_AK_LOBBY_ACHIEVEMENT_REWARD},
        {ZorvoPacket::NT_ACHIEVEMENT_ID, &LobbySocialNet::Receive_NT_ACHIEVEMENT},
        {ZorvoPacket::AK_LOBBY_MISSION_LIST, &LobbySocialNet::Receive_AK_LOBBY_MISSION_LIST},
        {ZorvoPacket::AK_LOBBY_MISSION_REWARD, &LobbySocialNet::Receive_AK_LOBBY_MISSION_REWARD},
        {ZorvoPacket::AK_LOBBY_MISSION_COMPLETE, &LobbySocialNet::Receive_AK_LOBBY_MISSION_COMPLETED},
        {ZorvoPacket::NT_MISSION_ID, &LobbySocialNet::Receive_NT_MISSION},
        {ZorvoPacket::AK_LOBBY_EVENT_LIST, &LobbySocialNet::Receive_AK_LOBBY_EVENT_LIST},
        {ZorvoPacket::AK_LOBBY_EVENT_REWARD_LIST, &LobbySocialNet::Receive_AK_LOBBY_EVENT_REWARD_LIST},
        {ZorvoPacket::NT_REWARD_ID, &LobbySocialNet::Receive_NT_REWARD_ID},
        {ZorvoPacket::AK_LOBBY_INBOX_LIST, &LobbySocialNet::Receive_AK_LOBBY_INBOX_LIST},
        {ZorvoPacket::AK_LOBBY_INBOX_GET, &LobbySocialNet::Receive_AK_LOBBY_INBOX_GET},
        {ZorvoPacket::NT_INBOX_NEW, &LobbySocialNet::Receive_NT_INBOX_NEW},
        {ZorvoPacket::AK_LOBBY_USER_LEAGUE_LIST, &LobbySocialNet::Receive_AK_LOBBY_USER_LEAGUE_LIST},
    }};
    return table;
}

std::span<const LobbySocialNet::Entry> LobbySocialNet::GameTable()
{
    // These six are also in LobbyTable() with the same methods, so a handler listed here must work
    // in either room. Answers to lobby requests such as missions or the inbox list are left out.
    static const std::array<Entry, 6> table{{
        {ZorvoPacket::AK_COMMON_RANK, &LobbySocialNet::Receive_AK_COMMON_RANK},
        {ZorvoPacket::AK_COMMON_RANK_LIST, &LobbySocialNet::Receive_AK_COMMON_RANK_LIST},
        {ZorvoPacket::AK_FRIEND_RANK_LIST, &LobbySocialNet::Receive_AK_FRIEND_RANK_LIST},
        {ZorvoPacket::NT_ACHIEVEMENT_ID, &LobbySocialNet::Receive_NT_ACHIEVEMENT},
        {ZorvoPacket::NT_REWARD_ID, &LobbySocialNet::Receive_NT_REWARD_ID},
        {ZorvoPacket::NT_INBOX_NEW, &LobbySocialNet::Receive_NT_INBOX_NEW},
    }};
    return table;
}
// clang-format on

void LobbySocialNet::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

// Takes this object's pointer off the bus, where Awake put it, before the component goes away.
void LobbySocialNet::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

// Requests.

void LobbySocialNet::EVENT_NET_SEND_RQ_LOBBY_RANK(RANK_TYPE strGameMode)
{
    link.SendLobby(Encode::RQ_COMMON_RANK(static_cast<int32_t>(strGameMode)));
}
// The one request here that goes to the game room. Without a game room the link logs it and drops
// it, and no answer follows.
void LobbySocialNet::EVENT_NET_SEND_RQ_GAME_RANK(RANK_TYPE strGameMode)
{
    link.SendGame(Encode::RQ_COMMON_RANK(static_cast<int32_t>(strGameMode)));
}
void LobbySocialNet::EVENT_NET_SEND_RQ_COMMON_RANK_LIST(RANK_TYPE ranktype, int start, int stop)
{
    link.SendLobby(Encode::RQ_COMMON_RANK_LIST(static_cast<int32_t>(ranktype), start, stop));
}
void LobbySocialNet::EVENT_NET_SEND_RQ_FRIEND_RANK_LIST(std::string platform_type,
                                                        std::vector<std::string> friend_list)
{
    // The event brings no range, so the bounds are fixed at 0 and -1 here, while the common list
    // above takes them from its caller.
    link.SendLobby(Encode::RQ_FRIEND_RANK_LIST(platform_type, friend_list, 0, -1));
}
// From here to the event reward list the bus handlers only forward. The messages themselves are
// built in the Send_ methods further down, so a change to what is sent belongs there.
void LobbySocialNet::EVENT_NET_SEND_AUTH_REGIST(std::string token)
{
    Send_RQ_AUTH_REGIST(token);
}
void LobbySocialNet::EVENT_NET_SEND_AUTH_EXIST(std::string userId, std::string platformType)
{
    Send_RQ_AUTH_EXIST(userId, platformType);
}
void LobbySocialNet::EVENT_NET_SEND_AUTH_LIST()
{
    Send_RQ_RQ_AUTH_LIST();
}
void LobbySocialNet::EVENT_NET_SEND_LOBBY_ACHIEVEMENT_LIST()
{
    Send_RQ_LOBBY_ACHIEVEMENT_LIST();
}
void LobbySocialNet::EVENT_NET_SEND_LOBBY_ACHIEVEMENT_REWARD(uint32_t achid)
{
    Send_RQ_LOBBY_ACHIEVEMENT_REWARD(achid);
}
void LobbySocialNet::EVENT_NET_SEND_LOBBY_MISSION_LIST()
{
    Send_RQ_LOBBY_MISSION_LIST();
}
void LobbySocialNet::EVENT_NET_SEND_LOBBY_MISSION_REWARD(uint32_t achid)
{
    Send_RQ_LOBBY_MISSION_REWARD(achid);
}
void LobbySocialNet::EVENT_NET_SEND_LOBBY_MISSION_COMPLETE(uint32_t achid)
{
    Send_RQ_LOBBY_MISSION_COMPLETE(achid);
}
void LobbySocialNet::EVENT_NET_SEND_RQ_LOBBY_EVENT_LIST()
{
    Send_RQ_LOBBY_EVENT_LIST();
}
void LobbySocialNet::EVENT_NET_SEND_RQ_LOBBY_EVENT_REWARD_LIST(uint32_t uiEventMode)
{
    Send_RQ_LOBBY_EVENT_REWARD_LIST(uiEventMode);
}
void LobbySocialNet::EVENT_NET_SEND_RQ_LOBBY_INBOX_LIST()
{
    link.SendLobby(Encode::RQ_LOBBY_INBOX_LIST());
}
// Asks for a single inbox entry by its id. The answer brings that entry back and does not renew
// the list.
void LobbySocialNet::EVENT_NET_SEND_RQ_LOBBY_INBOX_GET(uint32_t inboxid)
{
    link.SendLobby(Encode::RQ_LOBBY_INBOX_GET(inboxid));
}
void LobbySocialNet::EVENT_NET_SEND_RQ_LOBBY_USER_LEAGUE_LIST()
{
    link.SendLobby(Encode::RQ_LOBBY_USER_LEAGUE_LIST());
}

// Of the five fields only the token comes from the caller.
void LobbySocialNet::Send_RQ_AUTH_REGIST(const std::string& token)
{
    link.SendLobby(Encode::RQ_AUTH_REGIST(token, "", "", "", ""));
}
// The id and the platform are the second and third fields. Both are strings, so a swapped order
// would compile unnoticed.
void LobbySocialNet::Send_RQ_AUTH_EXIST(const std::string& userId, const std::string& platformType)
{
    link.SendLobby(Encode::RQ_AUTH_EXIST("", userId, platformType, "", ""));
}
void LobbySocialNet::Send_RQ_RQ_AUTH_LIST()
{
    link.SendLobby(Encode::RQ_AUTH_LIST());
}
void LobbySocialNet::Send_RQ_LOBBY_ACHIEVEMENT_LIST()
{
    link.SendLobby(Encode::RQ_LOBBY_ACHIEVEMENT_LIST());
}
void LobbySocialNet::Send_RQ_LOBBY_ACHIEVEMENT_REWARD(uint32_t achid)
{
    link.SendLobby(Encode::RQ_LOBBY_ACHIEVEMENT_REWARD(achid));
}
void LobbySocialNet::Send_RQ_LOBBY_MISSION_LIST()
{
    link.SendLobby(Encode::RQ_LOBBY_MISSION_LIST());
}
void LobbySocialNet::Send_RQ_LOBBY_MISSION_REWARD(uint32_t misid)
{
    link.SendLobby(Encode::RQ_LOBBY_MISSION_REWARD(misid));
}
void LobbySocialNet::Send_RQ_LOBBY_MISSION_COMPLETE(uint32_t misid)
{
    link.SendLobby(Encode::RQ_LOBBY_MISSION_COMPLETE(misid));
}
void LobbySocialNet::Send_RQ_LOBBY_EVENT_LIST()
{
    link.SendLobby(Encode::RQ_LOBBY_EVENT_LIST());
}
void LobbySocialNet::Send_RQ_LOBBY_EVENT_REWARD_LIST(uint32_t evid)
{
    link.SendLobby(Encode::RQ_LOBBY_EVENT_REWARD_LIST(evid));
}

// Answers.

void LobbySocialNet::Receive_AK_COMMON_RANK(const net::MsgValue& data)
{
    ZorvoPacket res;
    int32_t ranktype = 0;
    int64_t rank = 0;
    std::string name;
    int32_t score = 0;
    Decode::AK_COMMON_RANK(data, res, ranktype, rank, name, score);
    MyGlobals::EventBestScore = score;
    // The server counts ranks from 0 and the stored rank counts from 1: a received 0 is kept as 1,
    // a 9 as 10.
    MyGlobals::EventModeRank = rank + 1;
    link.Raise("EVENT_UI_STRIKEMODE_RANK");
}

void LobbySocialNet::Receive_AK_COMMON_RANK_LIST(const net::MsgValue& data)
{
    ZorvoPacket res;
    int32_t ranktype = 0;
    uint32_t season = 0, league = 0, remain = 0;
    std::vector<ZorvoSocket::UserRank> ranklist;
    Decode::AK_COMMON_RANK_LIST(data, res, ranktype, season, league, remain, ranklist);
    // Has to stay above the check: a refused answer returns early, and the wait for the world
    // ranking would otherwise stay open behind the popup.
    ProceedingMgr::Instance().EndWait(eWAIT::WORLD_RANKING);
    if (!link.Accepted(res))
        return;
    // The type was sent as a plain number and is turned back into RANK_TYPE here, so that
    // listeners get the same type the request event takes.
    link.Raise("EVENT_NET_RECEIVE_COMMON_RANK_LIST",
               {static_cast<RANK_TYPE>(ranktype), season, league, remain, ranklist});
}

// Like the world ranking but with no wait to end and just the list to pass on. A refusal shows the
// popup and raises nothing.
void LobbySocialNet::Receive_AK_FRIEND_RANK_LIST(const net::MsgValue& data)
{
    ZorvoPacket res;
    std::vector<ZorvoSocket::UserRank> ranklist;
    Decode::AK_FRIEND_RANK_LIST(data, res, ranklist);
    if (!link.Accepted(res))
        return;
    link.Raise("EVENT_NET_RECEIVE_FRIEND_RANK_LIST", {ranklist});
}

// Listeners get the success flag alone, with no popup from here, so showing a failure is up to
// them. The flag starts as false and stays so unless the decode sets it. The exist answer below
// works the same way.
void LobbySocialNet::Receive_AK_AUTH_REGIST(const net::MsgValue& data)
{
    ZorvoPacket res;
    bool success = false;
    Decode::AK_AUTH_REGIST(data, res, success);
    link.Raise("EVENT_NET_AUTH_REGIST_RECEIVED", {success});
}

void LobbySocialNet::Receive_AK_AUTH_EXIST(const net::MsgValue& data)
{
    ZorvoPacket res;
    bool success = false;
    Decode::AK_AUTH_EXIST(data, res, success);
    link.Raise("EVENT_NET_AUTH_EXIST_RECEIVED", {success});
}

void LobbySocialNet::Receive_AK_AUTH_LIST(const net::MsgValue& data)
{
    ZorvoPacket res;
    std::vector<ZorvoSocket::UserPlatform> list;
    Decode::AK_AUTH_LIST(data, res, list);
    link.Raise("EVENT_NET_AUTH_LIST_RECEIVED", {list});
}

// Raised whatever the result was, so a listener may be handed an empty list.
void LobbySocialNet::Receive_AK_LOBBY_ACHIEVEMENT_LIST(const net::MsgValue& data)
{
    ZorvoPacket res;
    std::vector<ZorvoSocket::UserAchievement> list;
    Decode::AK_LOBBY_ACHIEVEMENT_LIST(data, res, list);
    link.Raise("EVENT_NET_USER_ACHIEVEMENT_LIST", {list});
}

// The event goes out for both outcomes, after the popup if there is one, so a screen can release
// the reward it was waiting for. Accepted does not fit here because its failure event would need
// the same call twice.
void LobbySocialNet::Receive_AK_LOBBY_ACHIEVEMENT_REWARD(const net::MsgValue& data)
{
    ZorvoPacket res;
    uint32_t achi = 0;
    Decode::AK_LOBBY_ACHIEVEMENT_REWARD(data, res, achi);
    const bool ok = res == ZorvoPacket::RESPONSE_OK;
    if (!ok)
        link.FailurePopup(res);
    link.Raise("EVENT_NET_USER_ACHIEVEMENT_REWARD", {ok, achi});
}

// A notice the server sends unasked, so there is no result to check. It has its own event, apart
// from the full list, because it names the achievements just completed.
void LobbySocialNet::Receive_NT_ACHIEVEMENT(const net::MsgValue& data)
{
    std::vector<ZorvoSocket::UserAchievement> list;
    Decode::NT_ACHIEVEMENT_ID(data, list);
    link.Raise("EVENT_NET_USER_ACHIEVEMENT_COMPLETE_LIST", {list});
}

void LobbySocialNet::Receive_AK_LOBBY_MISSION_LIST(const net::MsgValue& data)
{
    ZorvoPacket res;
    uint64_t remain = 0;
    std::vector<ZorvoSocket::UserMission> list;
    Decode::AK_LOBBY_MISSION_LIST(data, res, remain, list);
    // Ends the mission wait for a refusal as well, so it must come before the check that may
    // return.
    ProceedingMgr::Instance().EndWait(eWAIT::MISSION);
    if (!link.Accepted(res))
        return;
    link.Raise("EVENT_NET_USER_MISSION_LIST", {list, remain});
}

void LobbySocialNet::Receive_AK_LOBBY_MISSION_REWARD(const net::MsgValue& data)
{
    ZorvoPacket res;
    uint32_t mis = 0;
    Decode::AK_LOBBY_MISSION_REWARD(data, res, mis);
    const bool ok = res == ZorvoPacket::RESPONSE_OK;
    if (!ok)
        link.FailurePopup(res);
    // The id comes first and the outcome second, the other way round from the achievement event.
    // Listeners take the values by position, so the two handlers cannot share an order by mistake.
    link.Raise("EVENT_NET_USER_MISSION_REWARD", {mis, ok});
}

// Success and refusal have separate events here, and both carry the mission id so that the screen
// can find its entry.
void LobbySocialNet::Receive_AK_LOBBY_MISSION_COMPLETED(const net::MsgValue& data)
{
    ZorvoPacket res;
    uint32_t mis = 0;
    Decode::AK_LOBBY_MISSION_COMPLETE(data, res, mis);
    if (!link.Accepted(res, "EVENT_NET_USER_MISSION_COMPLETE_FAILED", {mis}))
        return;
    link.Raise("EVENT_NET_USER_MISSION_COMPLETE", {mis});
}

// The mission counterpart of the achievement notice. It is in the lobby table alone, so it is not
// handled in the game room.
void LobbySocialNet::Receive_NT_MISSION(const net::MsgValue& data)
{
    std::vector<ZorvoSocket::UserMission> list;
    Decode::NT_MISSION_ID(data, list);
    link.Raise("EVENT_NET_USER_MISSION_COMPLETE_LIST", {list});
}

// Splits rewards by their type. The tutorial's goes straight to its listener and never enters the
// reward queue; the others are queued under their type for display. The type starts as NONE, which
// takes the queue path.
void LobbySocialNet::Receive_NT_REWARD_ID(const net::MsgValue& data)
{
    REWARD_TYPE id = REWARD_TYPE::NONE;
    std::vector<ZorvoSocket::RewardItems> groups;
    Decode::NT_REWARD_ID(data, id, groups);
    if (id == REWARD_TYPE::TUTORIAL)
    {
        link.Raise("EVENT_TUTORIAL_REWARD_RECEIVED", {groups});
        // Sent after the event, so the tutorial's listeners run while the profile and inventory
        // still hold the values from before the reward.
        link.RequestInfo();
        link.RequestInventory();
        return;
    }
    // Without the hook the reward is only missing from the display; nothing is sent back to the
    // server about it.
    if (link.addReward)
        link.addReward(id, groups);
    else
        LogMgr::Instance().LogWarning("NT_REWARD_ID: no reward queue; the reward is not shown");
}

// Saves the events in the shared data model and raises no event from here. The list is moved
// because it is not needed afterwards. Without a data model the answer is dropped silently.
void LobbySocialNet::Receive_AK_LOBBY_EVENT_LIST(const net::MsgValue& data)
{
    std::vector<ZorvoSocket::MetaEvent> list;
    Decode::AK_LOBBY_EVENT_LIST(data, list);
    if (ZorvoNetData::Static)
        ZorvoNetData::EVENT_INFO().SaveEventInfo(std::move(list));
}

// Stored separately from the event list above, so either answer can arrive first as far as this
// component is concerned.
void LobbySocialNet::Receive_AK_LOBBY_EVENT_REWARD_LIST(const net::MsgValue& data)
{
    std::vector<ZorvoSocket::MetaEventReward> list;
    Decode::AK_LOBBY_EVENT_REWARD_LIST(data, list);
    if (ZorvoNetData::Static)
        ZorvoNetData::EVENT_INFO().SaveEventRewardInfo(std::move(list));
}

// The inbox answers are decoded without a result code, so they are passed on with no check and no
// popup. This one brings the whole list, the next a single entry.
void LobbySocialNet::Receive_AK_LOBBY_INBOX_LIST(const net::MsgValue& data)
{
    std::vector<ZorvoSocket::UserInbox> inbox;
    Decode::AK_LOBBY_INBOX_LIST(data, inbox);
    link.Raise("EVENT_NET_RECEIVE_LOBBY_INBOX_LIST", {inbox});
}

void LobbySocialNet::Receive_AK_LOBBY_INBOX_GET(const net::MsgValue& data)
{
    ZorvoSocket::UserInbox inbox;
    Decode::AK_LOBBY_INBOX_GET(data, inbox);
    link.Raise("EVENT_NET_RECEIVE_LOBBY_INBOX_GET", {inbox});
}

// The data is not read: the notice only says that something is new. Listeners are told first, then
// the list is requested through the bus, and its answer comes back through
// Receive_AK_LOBBY_INBOX_LIST. The second event reaches this component only while it is
// registered, that is between Awake and OnDestroy.
void LobbySocialNet::Receive_NT_INBOX_NEW(const net::MsgValue&)
{
    link.Raise("EVENT_NET_RECEIVE_LOBBY_INBOX_NEW");
    // Handled by this component itself: the list request goes in the lobby room from any room.
    link.Raise("EVENT_NET_SEND_RQ_LOBBY_INBOX_LIST");
}

// No wait is ended here. A refused league list ends with the popup, and screens keep what they had
// because no event follows.
void LobbySocialNet::Receive_AK_LOBBY_USER_LEAGUE_LIST(const net::MsgValue& data)
{
    ZorvoPacket res;
    ZorvoSocket::UserLeagueList league;
    Decode::AK_LOBBY_USER_LEAGUE_LIST(data, res, league);
    if (!link.Accepted(res))
        return;
    link.Raise("EVENT_NET_RECEIVE_USER_LEAGUE_LIST", {league});
}
} // namespace zorvo
