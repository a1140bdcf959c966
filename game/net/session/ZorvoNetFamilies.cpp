#include "game/net/session/ZorvoNetFamilies.h"

#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"
#include "game/net/lobby/LobbyEconomyNet.h"
#include "game/net/lobby/LobbySocialNet.h"
#include "game/net/match/GameNet.h"
#include "game/net/match/MatchNet.h"
#include "game/net/session/ZorvoNetManager.h"
#include "game/services/AnalyticsMgr.h"

namespace zorvo
{
namespace
{
// What a lobby family needs from the session: its two rooms, the analytics log and the bus.
LobbyNetLink MakeLobbyLink(ZorvoNetManager& net)
{
    Handle<ZorvoNetManager> self(&net);
    LobbyNetLink link;
    link.sendLobby = [self](net::MsgValue m)
    {
        if (ZorvoNetManager* n = self.Get())
            n->SendLobby(m);
    };
    link.sendGame = [self](net::MsgValue m)
    {
        if (ZorvoNetManager* n = self.Get())
            n->SendGame(m);
    };
    link.analytics = [](bool oneTime, std::string_view name)
    { AnalyticsMgr::Instance().SendLogEvent(oneTime, std::string(name)); };
    link.addReward = ZorvoNetManager::addInstantReward;
    link.broadcast = [](std::string_view name, const ValueList& args)
    { WyEventListener::Broadcast(name, args); };
    return link;
}

// Adds the family's component and installs its handlers in the lobby and game tables.
template <class Family> void AddLobbyFamily(ZorvoNetManager& net)
{
    Family* family = net.GetSceneObject().AddComponent<Family>();
    family->link = MakeLobbyLink(net);
    Handle<Family> handle(family);
    auto install = [&](NetRoom room, const auto& table)
    {
        for (const auto& entry : table)
            net.SetCommandHandler(room, entry.cmd,
                                  [handle, h = entry.handler](const net::MsgValue& data)
                                  {
                                      if (Family* f = handle.Get())
                                          (f->*h)(data);
                                  });
    };
    install(NetRoom::Lobby, Family::LobbyTable());
    install(NetRoom::Game, Family::GameTable());
}
// Adds a family that reaches the session itself (the match-making and game rooms' commands).
template <class Family, class Table>
void AddRoomFamily(ZorvoNetManager& net, NetRoom room, const Table& table)
{
    Family* family = net.GetSceneObject().AddComponent<Family>();
    Handle<Family> handle(family);
    for (const auto& entry : table)
        net.SetCommandHandler(room, entry.cmd,
                              [handle, h = entry.handler](const net::MsgValue& data)
                              {
                                  if (Family* f = handle.Get())
                                      (f->*h)(data);
                              });
}
} // namespace

void AddNetFamilies(ZorvoNetManager& net)
{
    // The lobby session and profile commands are the manager's own (ZorvoNetManagerLobby.cpp).
    AddLobbyFamily<LobbyEconomyNet>(net);
    AddLobbyFamily<LobbySocialNet>(net);
    AddRoomFamily<MatchNet>(net, NetRoom::Match, MatchNet::MatchTable());
    AddRoomFamily<GameNet>(net, NetRoom::Game, GameNet::GameTable());
}
} // namespace zorvo
