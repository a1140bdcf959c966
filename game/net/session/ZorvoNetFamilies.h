#pragma once
// Where each family of commands plugs into the network session manager: AddNetFamilies adds one
// component per family to the network object, once the three command tables exist. A family's
// component installs its handlers in its Awake (ZorvoNetManager::SetCommandHandler, each listed command
// of its rooms) and registers its own EVENT_NET_SEND_ requests on the bus. Add a family with one line
// in ZorvoNetFamilies.cpp.

namespace zorvo
{
class ZorvoNetManager;

void AddNetFamilies(ZorvoNetManager& net);
} // namespace zorvo
