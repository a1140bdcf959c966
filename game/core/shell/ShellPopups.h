#pragma once
// The popups of the app shell built with the screen-builder kit: the shared message popup (kind COMMON)
// and the connection-lost popup (kind NETWORK_DISCONNECTION). RegisterShellPopups registers their
// object templates and points the popup manager's table at them.

#include <string_view>

namespace zorvo
{
class PopupMgr;
class Runtime;
class SceneObject;

constexpr std::string_view kCommonPopupTemplate = "060.popup/Popup_Common";
constexpr std::string_view kNetworkDisconnectionTemplate = "060.popup/Popup_NetworkDisconnection";

// The message popup under parent: its text, Yes/No and Confirm groups and close button hooked to its
// PopupCtrl, with the dim background.
SceneObject* MakeCommonPopup(SceneObject* parent);
// The connection-lost popup under parent: countdown, first-try and retry lines, Retry / Exit and the
// single Exit, with the dim background.
SceneObject* MakeNetworkDisconnectionPopup(SceneObject* parent);

void RegisterShellPopups(Runtime& runtime, PopupMgr& popups);
} // namespace zorvo
