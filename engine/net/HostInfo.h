#pragma once
// Texts about this machine that the game server's login asks for.

#include <string>

namespace zorvo::net
{
// The hardware model ("x86_64 desktop"); empty when unknown.
std::string MachineModel();
// The operating system and its version ("Linux 6.1.0"); empty when unknown.
std::string OperatingSystemText();
} // namespace zorvo::net
