#pragma once
// Developer builds only: a component that exercises the session and room manager ("SOC_MANAGER")
// against a game server without the rest of the game. When it starts it runs Test3: the session
// start-up with the manager's stored user and address, the lobby join, a lobby text message (every
// message of the room logged), three seconds, then the session closed.

#ifdef ZORVO_DEVELOPER

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace zorvo
{
class ZorvoSocketManager;

class ConnectTest : public Component
{
    ZORVO_CLASS(ConnectTest, Component)

public:
    Handle<ZorvoSocketManager> m_socket;
    int received = 0; // lobby messages seen (diagnostics)

    Routine Test1();
    Routine Test3();

protected:
    void Start() override;
};
} // namespace zorvo

#endif
