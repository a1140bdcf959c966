#pragma once
// The one place where the data model raises bus events, so the data classes stay testable on their
// own and the event names are listed together.

#include "engine/core/Value.h"

#include <string_view>

namespace zorvo
{
// The title screen shows the app's version when it hears this; no arguments.
inline constexpr std::string_view EVENT_SET_SERVER_VERSION = "EVENT_SET_SERVER_VERSION";
// One bool: whether an owned ball has enough cards to upgrade.
inline constexpr std::string_view EVENT_UI_UPGRADABLE_BOWL_EXIST = "EVENT_UI_UPGRADABLE_BOWL_EXIST";
// One uint: the event whose reward steps the network session should ask for.
inline constexpr std::string_view EVENT_NET_SEND_RQ_LOBBY_EVENT_REWARD_LIST =
    "EVENT_NET_SEND_RQ_LOBBY_EVENT_REWARD_LIST";
// No arguments: the event list changed; the lobby banners refresh.
inline constexpr std::string_view EVENT_NET_RECEIVE_ALLEY_INFO = "EVENT_NET_RECEIVE_ALLEY_INFO";

void RaiseDataEvent(std::string_view name, const ValueList& args = {});
} // namespace zorvo
