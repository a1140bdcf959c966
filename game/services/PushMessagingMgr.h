#pragma once
// Push messaging: the registration token the game server's login sends. The desktop has no push
// service, so there is no token (the login sends an empty one).

#include <string>

namespace zorvo
{
class PushMessagingMgr
{
public:
    static PushMessagingMgr& Instance();
    // The newest registration token; empty before the first (always, on the desktop).
    std::string GetPushToken() const { return m_pushToken; }

private:
    std::string m_pushToken;
};
} // namespace zorvo
