#pragma once
// How a run of the game gets its network session: the network object ("Network", kept across scene
// loads) with the session and room manager and the network session manager, made once; and the title's
// start of the sign-in (EVENT_NET_LOGIN), raised once the title's bar has started, so that no loading
// step is lost to the bar's reset.
//
// Main thread only.

#include <string>

namespace zorvo
{
class SceneObject;
namespace net
{
class NetTransport;
}

class NetSession
{
public:
    NetSession() = delete;

    static constexpr const char* kObjectName = "Network";
    // The local environment's server (the game's own, or one given on the command line); empty: the
    // built-in address.
    static inline std::string localServerUrl;
    // Whether the title signs in (the game does; tests of the title alone drive its events by hand).
    static inline bool signInOnTitle = false;
    // The transport of the session (null: the default).
    static inline net::NetTransport* transport = nullptr;

    // The network object, made on first use.
    static SceneObject& Network();
    // With signInOnTitle, puts the title's sign-in starter into the active scene: it makes sure the
    // network object exists and raises EVENT_NET_LOGIN shortly after the title's bar has started.
    static void StartFromTitle();
};
} // namespace zorvo
