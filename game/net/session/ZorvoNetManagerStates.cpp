// The state routines of the network session manager.

#include "engine/core/Log.h"
#include "game/codec/GameMessage.h"
#include "game/core/LogMgr.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/ZorvoUIMsgboxManager.h"
#include "game/data/ZorvoNetData.h"
#include "game/match/ZorvoGameMaster.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/net/session/KelMgr.h"
#include "game/net/session/ZorvoNetManager.h"
#include "game/net/session/ZorvoSocketManager.h"
#include "game/services/AnalyticsMgr.h"
#include "game/services/CloudAuthMgr.h"
#include "game/services/EngineAnalyticsMgr.h"
#include "game/services/IAPManager.h"

namespace zorvo
{
namespace
{
// The frame-by-frame wait of a state: until the state is no longer `state`.
WaitUntil WhileState(ZorvoNetManager& net, ZorvoNetManager::State state)
{
    // The predicate is polled on later frames, when the manager may already be destroyed, so it
    // holds a Handle and not the reference.
    Handle<ZorvoNetManager> self(&net);
    return WaitUntil{[self, state]
                     {
                         const ZorvoNetManager* n = self.Get();
                         // A destroyed manager ends the wait too; otherwise the routine would wait
                         // for a state change that cannot come.
                         return n == nullptr || n->GetState() != state;
                     }};
}

void SetServerConnected(bool connected)
{
    if (ZorvoNetData::Static != nullptr)
        ZorvoNetData::Static->serverConnected = connected;
}

bool IsKelEnvironment(ZorvoNetManager::SERVER_URL server)
{
    // These two take their address from KelMgr in CONNECT_STATE; the other environments use their
    // entry in UrlList.
    return server == ZorvoNetManager::SERVER_URL::QA || server == ZorvoNetManager::SERVER_URL::REL;
}
} // namespace

// Leaves the lobby, game and match rooms one after another. The socket manager is fetched again
// after each wait because it may be gone by then, in which case the remaining steps are skipped.
Routine ZorvoNetManager::LeaveAllRooms()
{
    ZorvoSocketManager* soc = socketM.Get();
    if (soc == nullptr)
        co_return;
    co_await soc->LeaveLobbyRoom(true);
    if ((soc = socketM.Get()) != nullptr)
        co_await soc->LeaveGameRoom(true);
    if ((soc = socketM.Get()) != nullptr)
        co_await soc->LeaveMatchRoom(true);
}

// Rests here until something names another state; NextState then hands over to that state's
// routine.
Routine ZorvoNetManager::OFFLINE_STATE()
{
    SetServerConnected(false);
    co_await WhileState(*this, State::OFFLINE);
    NextState();
}

// Signs in, waits for the tables, holds back sanctioned or withdrawing accounts, and then names
// ENTER_LOBBY. Returning without NextState, as with no socket manager or a kept withdrawal, ends
// the chain of routines here.
Routine ZorvoNetManager::CONNECT_STATE()
{
    ProgressText("connect to server..");
    co_await WaitSeconds{1.0f};

    if (IsKelEnvironment(server))
    {
        // Asks once a second with no time limit. The address is read only after the status is
        // Normal.
        while (KelMgr::Instance().GetCurrentKelStatus() != KelMgr::KELStatus::Normal)
            co_await WaitSeconds{1.0f};
        serverUrl = KelMgr::Instance().GetServerUrl();
    }
    else
        serverUrl = UrlList[static_cast<size_t>(server)];

#ifdef ZORVO_DEVELOPER
    if (!userId.empty())
        MyGlobals::SetDeviceID(userId);
#endif
    // Read back in every build, so userId holds the id that is really sent, whether or not a
    // developer id was set above.
    userId = MyGlobals::GetDeviceID();
    userName = "__no_nickname";

    ZorvoSocketManager* soc = socketM.Get();
    if (soc == nullptr)
    {
        LogMgr::Instance().LogError("CONNECT: no session and room manager");
        co_return;
    }
    co_await soc->Create(userId, "__no_nickname", serverUrl);
    // The end of Create is not taken as success: only the flag says that sign-in and tables are
    // both done. There is no time limit.
    co_await WaitUntil{[this] { return socketM.Get() != nullptr && socketM->AuthAndReadTableSuccess; }};
    Progress(0.1f);

    CloudAuthMgr& auth = CloudAuthMgr::Instance();
    // A sanctioned account stays in this loop after the popup, so nothing below runs for it.
    if (auth.GetSanction())
    {
        auth.PopupOpenSanction();
        while (true)
            co_await WaitSeconds{1.0f};
    }
    // An account with a pending withdrawal is asked whether to cancel it; the answer is polled
    // every half second.
    if (auth.GetUnReg())
    {
        auth.PopupOpenUnRegCancelYesNo();
        while (!auth.GetUnRegPopupButtonEvent())
            co_await WaitSeconds{0.5f};
        if (!auth.GetUnRegCancel())
        {
            // The player keeps the deletion: signed out and back to the title; this session goes no
            // further (no login analytics, never counted as connected).
            auth.Logout();
            co_return;
        }
        co_await socketM->AccountDeleteCancel();
        co_await WaitUntil{[this] { return socketM.Get() != nullptr && socketM->AuthAndReadTableSuccess; }};
    }

    // Reported only after the account checks, so a sanctioned account or a kept withdrawal does
    // not count as a login.
    AnalyticsMgr& analytics = AnalyticsMgr::Instance();
    analytics.SendAttributionLogEvent(true, "Login_adj");
    analytics.SendEventLogin();
    analytics.SendLogManyParamEvent(true, "Ev_Login_2", true, "");
    EngineAnalyticsMgr::Instance().SendEventNetworkErr();
    SetServerConnected(true);
    ProgressText("connection success..");
    co_await WaitSeconds{constWaitingTime};

    // Another state may have been named during the waits above. That choice is then kept, and no
    // connect result is broadcast from here.
    if (GetState() == State::CONNECT)
    {
        SetNextState(State::ENTER_LOBBY);
        WyEventListener::Broadcast("EVENT_CONNECT_RESULT", {true});
    }
    NextState();
}

Routine ZorvoNetManager::ENTER_LOBBY_STATE()
{
    // This state is also the way back after a failed match or game join, so old rooms are left
    // before the lobby is joined.
    co_await LeaveAllRooms();
    co_await WaitSeconds{constWaitingTime};
    Progress(0.1f);
    ProgressText("try to enter lobby..");
    if (ZorvoSocketManager* soc = socketM.Get())
        co_await soc->JoinLobbyRoom();
    // Success is judged by the room object being there after the join.
    const bool joined = socketM.Get() != nullptr && socketM->lobbyroom != nullptr;
    // The handler has to be in place before VERSION_CHECK_STATE sends its question, or the answer
    // would reach no table.
    if (joined)
        SetLobbyHandler();
    co_await WaitSeconds{constWaitingTime};

    if (GetState() == State::ENTER_LOBBY)
    {
        if (joined)
            SetNextState(State::VERSION_CHECK);
        else
        {
            // A failed join is reported, OFFLINE is named and the socket is closed; OFFLINE_STATE
            // then waits for a new request.
            WyEventListener::Broadcast("EVENT_CONNECT_RESULT", {false});
            ProgressText("enter lobby failed..");
            SetNextState(State::OFFLINE);
            if (ZorvoSocketManager* soc = socketM.Get())
                soc->Close();
        }
    }
    NextState();
}

Routine ZorvoNetManager::VERSION_CHECK_STATE()
{
    receiveVersion = false;
    Send_RQ_SERVER_VERSION();
    ProgressText("check version..");
    Progress(0.1f);
    // Normally ended by Receive_AK_SERVER_VERSION, which has filled the version numbers by then.
    // There is no time limit for the answer.
    co_await WhileState(*this, State::VERSION_CHECK);

    if (!CheckVersion())
    {
        LogMgr::Instance().LogErrorFormat("server version {}.{} does not match this game", versionMajorServer,
                                          versionMinorServer);
        // The game quits from the box's callback, so the player can read the message first. With
        // server version 2.5, for example, it asks for v2.5.X.
        ZorvoUIMsgboxManager::Messagebox(ZorvoUIMsgbox::Type::OK, VersionMessage(), "NOTICE", true,
                                         [](ZorvoUIMsgbox::Param) { MyGlobals::Quit(); });
        co_return; // no routine runs until the game quits
    }
    WyEventListener::Broadcast("EVENT_CONNECT_RESULT", {true});
    NextState();
}

Routine ZorvoNetManager::ON_LOBBY_STATE()
{
    co_await WaitSeconds{constWaitingTime};
    ProgressText("entered lobby..");
    Progress(1.0f);
    WyEventListener::Broadcast("EVENT_NET_ENTER_ALLOWED");
    // The entry event and requests wait until the game master has started, so that the lobby is
    // there to receive the event and the answers.
    co_await WaitUntil{[] { return ZorvoGameMaster::IsStarted; }};
    co_await WaitSeconds{constWaitingTime};

    WyEventListener::Broadcast("EVENT_NET_ENTER_LOBBY");
    IAPManager::Instance().Initialize(); // made now that the store table is known; a failure retries
    Send_NT_LOBBY_ENTER();
    // An uninstalled hook counts as no rewards. With 0 queued, profile and inventory are
    // requested; with 2 queued, both requests are skipped and the clearing hook runs if installed.
    // Chest and event list are requested either way.
    const int queuedRewards = instantRewardCount ? instantRewardCount() : 0;
    if (queuedRewards < 1)
    {
        Send_RQ_USER_INFO();
        Send_RQ_USER_INVENTORY();
    }
    else if (clearExitFromSpareMode)
        clearExitFromSpareMode();
    Send_RQ_USER_CHEST();
    Send_RQ_LOBBY_EVENT_LIST();

    // The state is first looked at here, so each leave event below follows an enter event from
    // above.
    co_await WhileState(*this, State::ON_LOBBY);
    WyEventListener::Broadcast("EVENT_NET_LEAVE_LOBBY");
    AnalyticsMgr::Instance().RankEvent();
    AnalyticsMgr::Instance().RankEventAttribution();
    NextState();
}

Routine ZorvoNetManager::ENTER_MATCH_STATE()
{
    // A stake that comes before its opponent message must not send us to the last match's room.
    gameUrl.clear();
    roomId.clear();
    roomPassword.clear();
    co_await LeaveAllRooms();
    ProgressText("try to join match..");
    co_await WaitSeconds{constWaitingTime};
    if (ZorvoSocketManager* soc = socketM.Get())
        co_await soc->JoinMatchRoom();

    // Paired with the false after the wait below, which both the joined and the failed path reach.
    WyEventListener::Broadcast("EVENT_UI_NETSTATE_WAIT_SERVER", {true});
    ZorvoSocketManager* soc = socketM.Get();
    if (soc != nullptr && soc->matchroom)
    {
        // Hooked before the match request goes out, so its answer finds the match table.
        SetMatchHandler();
        ProgressText("joined match successfully..");
        sessionIdMatch = soc->matchroom->SessionId;
        // Without the data store, stage 0 is sent as the alley.
        const int stage =
            ZorvoNetData::Static != nullptr ? ZorvoNetData::STAGE_INFO().GetSelectedStageID() : 0;
        SendMatch(net::MakeMessage(ZorvoSocket::ZorvoPacket::RQ_MATCH_MAKING,
                                   net::MsgValue::Map{{"alleyId", net::IntValue(stage)}}));
    }
    else
    {
        // Naming ENTER_LOBBY makes the wait below end at once. After a successful join this
        // routine names no state and waits until another call does.
        SetNextState(State::ENTER_LOBBY);
        ProgressText("enter match failed..");
    }
    co_await WhileState(*this, State::ENTER_MATCH);
    WyEventListener::Broadcast("EVENT_UI_NETSTATE_WAIT_SERVER", {false});
    NextState();
}

Routine ZorvoNetManager::ON_MATCH_STATE()
{
    ProgressText("waiting for match making..");
    WyEventListener::Broadcast("EVENT_UI_NETSTATE_WAIT_SERVER", {true});
    // Does no work of its own: the match messages decide when this state ends and what follows.
    co_await WhileState(*this, State::ON_MATCH);
    WyEventListener::Broadcast("EVENT_UI_NETSTATE_WAIT_SERVER", {false});
    NextState();
}

Routine ZorvoNetManager::ENTER_GAME_STATE()
{
    WyEventListener::Broadcast("EVENT_NET_ENTER_GAME_STATE");
    co_await LeaveAllRooms();
    ProgressText("try to join game..");
    co_await WaitSeconds{constWaitingTime};
    WyEventListener::Broadcast("EVENT_UI_NETSTATE_WAIT_SERVER", {true});
    // Uses the address, room, password and alleys stored in the manager, so they must be set
    // before this state is entered.
    if (ZorvoSocketManager* soc = socketM.Get())
        co_await soc->JoinGameRoom(gameUrl, roomId, roomPassword, alleyId, prevAlleyId, gameMode);
    ZorvoSocketManager* soc = socketM.Get();
    if (soc != nullptr && soc->gameroom)
    {
        // Hooked before ON_GAME is named, so the game table serves the room before the scene is
        // loaded.
        SetGameHandler();
        SetNextState(State::ON_GAME);
        ProgressText("joined game room successfully..");
    }
    else
        SetNextState(State::ENTER_LOBBY);
    // Both branches above have already named the next state, so this does not hold the routine up
    // unless ENTER_GAME is named again.
    co_await WhileState(*this, State::ENTER_GAME);
    WyEventListener::Broadcast("EVENT_UI_NETSTATE_WAIT_SERVER", {false});
    NextState();
}

Routine ZorvoNetManager::ON_GAME_STATE()
{
    const ZorvoLaneMaster* lane = ZorvoLaneMaster::Static;
    // Only a lane in IsMultiPlaySingle mode skips the three seconds; a missing lane waits as well.
    if (lane == nullptr || !lane->IsMultiPlaySingle())
        co_await WaitSeconds{3.0f};
    ProgressText("on game state..");
    // Fetched again because the lane master may have been replaced or destroyed during the wait.
    lane = ZorvoLaneMaster::Static;
    // Death match is tested first, so it wins when both conditions hold. With no lane master, the
    // plain game scene is loaded.
    if (lane != nullptr && lane->IsDeathMatchMode)
        WyEventListener::Broadcast("EVENT_NET_LOAD_DEATH_MATCH_SCENE");
    else if (lane != nullptr && lane->IsMultiPlaySingle())
        WyEventListener::Broadcast("EVENT_NET_LOAD_GAME_MODE", {lane->modeGame});
    else
        WyEventListener::Broadcast("EVENT_NET_LOAD_GAME_SCENE");
    co_await WhileState(*this, State::ON_GAME);
    NextState();
}
} // namespace zorvo
