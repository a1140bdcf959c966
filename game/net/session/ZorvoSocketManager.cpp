/*
 * Runs the session's start-up as a chain of coroutines and offers the base class's room operations
 * as routines. Create logs in to the cloud account, then CreateClient makes the room client, logs
 * in to the game server through Auth and loads the tables through ServerTable. These two steps
 * report through m_stepFailed, which must be read right after each wait because the next step
 * overwrites it. The server's login answer is kept in authData, and failures of the chain end in
 * ShowErrorMessage. Joining and sending need a client, so they come after start-up.
 */
#include "game/net/session/ZorvoSocketManager.h"

#include "engine/core/Log.h"
#include "engine/net/Url.h"
#include "game/core/LogMgr.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShareObject.h"
#include "game/net/client/Auth.h"
#include "game/net/client/Client.h"
#include "game/net/client/ConnectionManager.h"
#include "game/net/client/ServerTables.h"
#include "game/services/AnalyticsMgr.h"
#include "game/services/CloudAuthMgr.h"
#include "game/services/EngineAnalyticsMgr.h"
#include "game/services/PushMessagingMgr.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoSocketManager)

namespace
{
// Sent once before the first table and once after each of the twelve, so a full load sends it 13
// times: 13 x 0.04 = 0.52 in total.
constexpr float kTableProgress = 0.04f;

// Waits for an operation that has already started; logs its failure when it ends.
Routine AwaitOperation(Task<Done> task, const char* what)
{
    // The coroutine keeps its own copy of the task but only the pointer in what, so what must
    // outlive the wait; the callers pass string literals. Joins and reconnects do not reach the
    // failure branch, because Settle has already logged their errors and completed normally.
    co_await WaitTask(task);
    if (task.IsFailed())
        LogMgr::Instance().LogError(std::string(what) + " failed: " + task.Error().message);
}

// Not a coroutine itself: the message is handed to the room during the call, so the reference
// parameters are not read by this function later. With no room it still returns a routine, already
// able to finish, so callers can wait on either result.
Routine Send(const std::shared_ptr<ZorvoSocket::RoomBase>& room, const net::MsgValue& message,
             const char* kind)
{
    if (!room)
    {
        log::Warn("no {} room: a message is dropped", kind);
        return AwaitOperation(Task<Done>::FromValue(Done{}), kind);
    }
    return AwaitOperation(room->Send(message), kind);
}

std::string ForLog(const std::string& url)
{
    const auto parsed = net::Url::Parse(url);
    // An address that cannot be parsed is replaced by a fixed text instead of being written to the
    // log as it stands.
    return parsed ? parsed->ForLog() : "(unreadable address)";
}
} // namespace

void ZorvoSocketManager::Awake()
{
    // Both registrations hold a raw this, so OnDestroy has to undo both before the object goes
    // away.
    WyShareObject::Set(kShareKey, this);
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void ZorvoSocketManager::OnDestroy()
{
    WyEventListener::RemoveListener(this);
    WyShareObject::Remove(kShareKey, this);
}

Routine ZorvoSocketManager::Create(std::string userId, std::string userName, std::string serverUrl)
{
    // Must come first, because Auth sends the IdToken of the cloud account. Its outcome is not
    // tested here; CreateClient runs either way.
    co_await CloudAuthMgr::Instance().CloudLogin();
    co_await CreateClient(std::move(userId), std::move(userName), std::move(serverUrl));
}

Routine ZorvoSocketManager::Create(std::string serverUrl)
{
    return Create(m_userId, m_userName, std::move(serverUrl));
}

Routine ZorvoSocketManager::Create()
{
    // Repeats the start-up with the values CreateClient last stored. They are passed as copies, so
    // CreateClient can move its parameters back into the same fields.
    return Create(m_userId, m_userName, m_serverUrl);
}

Routine ZorvoSocketManager::CreateClient(std::string userId, std::string userName, std::string serverUrl)
{
    // Stored before anything can fail, so that Create() without arguments can retry a failed
    // start-up.
    m_userId = std::move(userId);
    m_userName = std::move(userName);
    m_serverUrl = std::move(serverUrl);
    LogMgr::Instance().LogFormat("session start-up on {}", ForLog(m_serverUrl));

    // The qualifier is needed: the Create overloads of this class hide the base's, and an
    // unqualified call would pick the one that starts the whole sequence again.
    if (!ZorvoSocketBase::Create(m_serverUrl))
        ShowErrorMessage();
    else
    {
        co_await Auth();
        if (m_stepFailed)
            ShowErrorMessage();
        else
        {
            co_await ServerTable();
            if (m_stepFailed)
                ShowErrorMessage();
        }
    }
    if (!authData)
        ShowErrorMessage();
    else if (!authData->success && !authData->Unreg && !authData->sanction)
        ShowErrorMessage();
}

Routine ZorvoSocketManager::Auth()
{
    // Assumes failure first, so each early co_return counts as a failed step. It is cleared once
    // the server has answered, even if the answer says success false; CreateClient judges that
    // answer at its end.
    m_stepFailed = true;
    ZorvoSocket::Client* c = GetClient();
    if (c == nullptr)
        co_return;
    CloudAuthMgr& auth = CloudAuthMgr::Instance();
    const Task<ZorvoSocket::Auth*> login =
        c->Auth->Login(false, auth.IdToken(), PushMessagingMgr::Instance().GetPushToken(),
                       MyGlobals::CurrentCountryCode, MyGlobals::CurrentLanguageCode);
    co_await WaitTask(login);
    if (login.IsFailed())
    {
        LogMgr::Instance().LogError("login failed: " + login.Error().message);
        co_return;
    }
    m_stepFailed = false;
    const ZorvoSocket::Auth& answer = *login.Value();
    authData = AuthAnswer{answer.success,        answer.Unreg,          answer.sanction,
                          answer.sanction_sdate, answer.sanction_edate, answer.push_alarm};
    auth.SetAccountID(answer.account_id);
    if (answer.sanction)
        auth.SetSanction(true, answer.sanction_sdate, answer.sanction_edate);
    else
        auth.SetSanction(false, "", "");
    auth.SetUnReg(answer.Unreg);
    // Reduces the server's value to a plain switch: 3 is stored as 1, and 0 stays 0.
    PrefsMgr::Instance().SetInt(PrefsMgr::strPushAlarm, answer.push_alarm != 0 ? 1 : 0);
    LogMgr::Instance().LogFormat("login answered: success {}, pending deletion {}, sanction {}",
                                 answer.success, answer.Unreg, answer.sanction);
}

Routine ZorvoSocketManager::ServerTable()
{
    // Works the opposite way to Auth: the step counts as passed unless one of the exits below
    // marks it failed.
    m_stepFailed = false;
    ZorvoSocket::Client* c = GetClient();
    if (c == nullptr)
    {
        m_stepFailed = true;
        co_return;
    }
    using Get =
        Task<ZorvoSocket::ServerTables*> (ZorvoSocket::ServerTables::*)(const ZorvoSocket::HttpQSCollection*);
    // Member pointers let one loop send the requests one after another in this order. Adding an
    // entry also adds one more progress event.
    static constexpr Get kRequests[] = {
        // clang-format off
        &ZorvoSocket::ServerTables::GetAPIs,
        &ZorvoSocket::ServerTables::GetAlleys,
        &ZorvoSocket::ServerTables::GetItemsConsumes,
        &ZorvoSocket::ServerTables::GetItemsPins,
        &ZorvoSocket::ServerTables::GetStore,
        &ZorvoSocket::ServerTables::GetBallTable,
        &ZorvoSocket::ServerTables::GetArchievementTable,
        &ZorvoSocket::ServerTables::GetMissionTable,
        &ZorvoSocket::ServerTables::GetRewardTable,
        &ZorvoSocket::ServerTables::GetChestTable,
        &ZorvoSocket::ServerTables::GetLeagueTable,
        &ZorvoSocket::ServerTables::GetVersion,
        // clang-format on
    };
    WyEventListener::Broadcast("EVENT_TITLE_LOADING_PROGRESS", {kTableProgress});
    WyEventListener::Broadcast("EVENT_TITLE_LOAD_LOBBY_SCENE");
    for (const Get get : kRequests)
    {
        // Fetched again on each pass, because the session may have been closed or its client
        // replaced during the previous wait, which would leave the old pointer dangling.
        c = GetClient();
        if (c == nullptr)
        {
            m_stepFailed = true;
            co_return;
        }
        const Task<ZorvoSocket::ServerTables*> request = (c->ServerTables.get()->*get)(nullptr);
        co_await WaitTask(request);
        if (request.IsFailed())
        {
            LogMgr::Instance().LogError("server table failed: " + request.Error().message);
            m_stepFailed = true;
            co_return;
        }
        WyEventListener::Broadcast("EVENT_TITLE_LOADING_PROGRESS", {kTableProgress});
    }
    // Reached only when every table has arrived, since a failure leaves the routine inside the
    // loop.
    AnalyticsMgr::Instance().SendLogManyParamEvent(true, "Resource_01", true, "");
}

// Logs in again with true as the first argument, where Auth passes false. No later step depends on
// it, so failures go straight to ShowErrorMessage and m_stepFailed is left alone.
Routine ZorvoSocketManager::AccountDeleteCancel()
{
    ZorvoSocket::Client* c = GetClient();
    if (c == nullptr)
    {
        ShowErrorMessage();
        co_return;
    }
    const Task<ZorvoSocket::Auth*> login =
        c->Auth->Login(true, CloudAuthMgr::Instance().IdToken(), PushMessagingMgr::Instance().GetPushToken(),
                       MyGlobals::CurrentCountryCode, MyGlobals::CurrentLanguageCode);
    co_await WaitTask(login);
    if (login.IsFailed())
    {
        // Without an answer the deletion was not withdrawn: that is a failure, not a success.
        LogMgr::Instance().LogError("withdrawing the deletion failed: " + login.Error().message);
        ShowErrorMessage();
        co_return;
    }
    const ZorvoSocket::Auth& answer = *login.Value();
    authData = AuthAnswer{answer.success,        answer.Unreg,          answer.sanction,
                          answer.sanction_sdate, answer.sanction_edate, answer.push_alarm};
    PrefsMgr::Instance().SetInt(PrefsMgr::strPushAlarm, answer.push_alarm != 0 ? 1 : 0);
    // Stricter than the check in CreateClient: success false is an error here even when the answer
    // carries a sanction or a pending deletion.
    if (!answer.success)
        ShowErrorMessage();
}

// Shows nothing itself: it broadcasts the event, marks the start-up as unsuccessful and records
// the error for analytics.
void ZorvoSocketManager::ShowErrorMessage()
{
    WyEventListener::Broadcast("POPUP_NETWORK_CONNECTION_FAILED");
    AuthAndReadTableSuccess = false;
    EngineAnalyticsMgr::Instance().SendEventNetworkTitleErr();
}

Routine ZorvoSocketManager::JoinLobbyRoom()
{
    // The join is an argument, so it starts during this call, before the routine is waited on.
    // Check lobbyroom afterwards, as a failed join does not show in the routine.
    return AwaitOperation(JoinLobbyRoomAsync(), "JoinLobbyRoom");
}

Routine ZorvoSocketManager::JoinMatchRoom()
{
    return AwaitOperation(JoinMatchRoomAsync(), "JoinMatchRoom");
}

Routine ZorvoSocketManager::CreateGameRoom(std::string password, std::string alleyId, eGAMEMODE gameMode)
{
    // The strings live only until this function returns; that is enough, because
    // CreateGameRoomAsync copies them into the join options before it returns.
    return AwaitOperation(CreateGameRoomAsync(password, alleyId, gameMode), "CreateGameRoom");
}

Routine ZorvoSocketManager::JoinGameRoom(std::string url, std::string roomId, std::string password,
                                         int alleyId, int prevAlleyId, eGAMEMODE gameMode)
{
    return AwaitOperation(JoinGameRoomAsync(url, roomId, password, alleyId, prevAlleyId, gameMode),
                          "JoinGameRoom");
}

Routine ZorvoSocketManager::ReconnectLobbyRoom(std::string roomId, std::string sessionId)
{
    return AwaitOperation(ReconnectLobbyRoomAsync(roomId, sessionId), "ReconnectLobbyRoom");
}

Routine ZorvoSocketManager::ReconnectMatchRoom(std::string roomId, std::string sessionId)
{
    return AwaitOperation(ReconnectMatchRoomAsync(roomId, sessionId), "ReconnectMatchRoom");
}

Routine ZorvoSocketManager::ReconnectGameRoom(std::string roomId, std::string sessionId)
{
    return AwaitOperation(ReconnectGameRoomAsync(roomId, sessionId), "ReconnectGameRoom");
}

Routine ZorvoSocketManager::LeaveLobbyRoom(bool consented)
{
    // Leaves, unlike joins, can end in failure, and AwaitOperation is where that failure is
    // logged.
    return AwaitOperation(LeaveLobbyRoomAsync(consented), "LeaveLobbyRoom");
}

Routine ZorvoSocketManager::LeaveGameRoom(bool consented)
{
    return AwaitOperation(LeaveGameRoomAsync(consented), "LeaveGameRoom");
}

Routine ZorvoSocketManager::LeaveMatchRoom(bool consented)
{
    return AwaitOperation(LeaveMatchRoomAsync(consented), "LeaveMatchRoom");
}

Routine ZorvoSocketManager::SendLobbyMessage(const net::MsgValue& message)
{
    // The ping is requested before the room is checked, so it happens even when the message is
    // then dropped. Match messages do the same; game messages go without it.
    ZorvoSocket::ConnectionManager::Instance().SendPing();
    return Send(lobbyroom, message, "lobby");
}

Routine ZorvoSocketManager::SendMatchMessage(const net::MsgValue& message)
{
    ZorvoSocket::ConnectionManager::Instance().SendPing();
    return Send(matchroom, message, "match");
}

Routine ZorvoSocketManager::SendGameMessage(const net::MsgValue& message)
{
    return Send(gameroom, message, "game");
}

void ZorvoSocketManager::Close()
{
    LogMgr::Instance().Log("session closed");
    // Without the qualifier this would call itself without end.
    ZorvoSocketBase::Close();
}

std::string ZorvoSocketManager::GetDeviceId() const
{
    // The user id is empty until CreateClient has stored one, so early callers get the device's
    // own id.
    return !m_userId.empty() ? m_userId : MyGlobals::GetDeviceID();
}
} // namespace zorvo
