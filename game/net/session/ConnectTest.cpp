/*
 * Runs the session manager through a fixed connection script as routines, with no user input. The
 * manager is held by handle and looked up again after each wait, since it may be destroyed while a
 * routine is suspended. Messages reach the test through a listener on the lobby room, which counts
 * and logs them.
 */
#include "game/net/session/ConnectTest.h"

#ifdef ZORVO_DEVELOPER

#include "game/codec/GameMessage.h"
#include "game/core/LogMgr.h"
#include "game/core/WyShareObject.h"
#include "game/net/session/ZorvoSocketManager.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ConnectTest, ZORVO_ROUTINE(Test1) ZORVO_ROUTINE(Test3))

void ConnectTest::Start()
{
    m_socket = WyShareObject::Get<ZorvoSocketManager>(ZorvoSocketManager::kShareKey);
    StartRoutine(Test3(), "Test3");
}

Routine ConnectTest::Test1()
{
    if (ZorvoSocketManager* soc = m_socket.Get())
        co_await soc->Create();
    co_await WaitSeconds{3.0f};
    if (ZorvoSocketManager* soc = m_socket.Get())
        soc->Close();
    co_await WaitSeconds{3.0f};
}

Routine ConnectTest::Test3()
{
    ZorvoSocketManager* soc = m_socket.Get();
    if (soc == nullptr)
    {
        LogMgr::Instance().LogError("ConnectTest: no session and room manager");
        co_return;
    }
    co_await soc->Create();
    // The pointer taken before the wait may be stale by now, so it is fetched again; the test ends
    // quietly if the manager is gone.
    if ((soc = m_socket.Get()) == nullptr)
        co_return;
    co_await soc->JoinLobbyRoom();
    if ((soc = m_socket.Get()) == nullptr)
        co_return;
    if (soc->lobbyroom)
    {
        // The room's listener can outlive this component, so it captures a handle and does nothing
        // once the component is gone.
        Handle<ConnectTest> self(this);
        soc->lobbyroom->OnMessage.Add(
            [self](const net::MsgValue& message)
            {
                ConnectTest* test = self.Get();
                if (test == nullptr)
                    return;
                ++test->received;
                const auto cmd = net::ReadCommand(message);
                // A message without a readable command is logged as 0.
                LogMgr::Instance().LogFormat("Received : {}, {}", cmd.value_or(0),
                                             net::MessageData(message) != nullptr ? "data" : "no data");
            });
        const net::MsgValue message =
            net::MakeMessage(ZorvoSocket::ZorvoPacket::NT_LOBBY_MESSAGE, net::MsgValue("Test Message"));
        co_await WaitTask(soc->lobbyroom->Send(message));
    }
    // Leaves time for lobby messages to arrive and be logged before the session is closed.
    co_await WaitSeconds{3.0f};
    if ((soc = m_socket.Get()) != nullptr)
        soc->Close();
}
} // namespace zorvo

#endif
