#pragma once
// The popups of the app shell built with the screen-builder kit: the shared message popup (COMMON),
// connection lost (NETWORK_DISCONNECTION), the quit confirmation (EXIT_GAME), sign-out (SIGN_OUT),
// the web-view frame (WEB_VIEW_FULL), coming soon (OPEN_SOON), the rival-left freeze
// (NETWORK_DISCONNECTION_RIVAL), the busy indicator (PROCEEDING), back in the foreground (REFOCUS)
// and the options (OPTION, OptionsPopup.h). RegisterShellPopups registers their object templates and
// points the popup manager's table at them.

#include <string_view>

namespace zorvo
{
class PopupMgr;
class Runtime;
class SceneObject;

constexpr std::string_view kCommonPopupTemplate = "060.popup/Popup_Common";
constexpr std::string_view kNetworkDisconnectionTemplate = "060.popup/Popup_NetworkDisconnection";
constexpr std::string_view kExitPopupTemplate = "060.popup/Popup_Exit";
constexpr std::string_view kSignOutPopupTemplate = "060.popup/Popup_SignOut";
constexpr std::string_view kWebViewPopupTemplate = "060.popup/Popup_WebView";
constexpr std::string_view kOpenSoonPopupTemplate = "060.popup/Popup_OpenSoon";
constexpr std::string_view kRivalLeftPopupTemplate = "060.popup/Popup_Rival_FocusOut";
constexpr std::string_view kProceedingPopupTemplate = "060.popup/Popup_Proceeding";
constexpr std::string_view kRefocusPopupTemplate = "060.popup/Popup_ReFocus";

// The message popup under parent: its text, Yes/No and Confirm groups and close button hooked to its
// PopupCtrl, with the dim background.
SceneObject* MakeCommonPopup(SceneObject* parent);
// The connection-lost popup under parent: countdown, first-try and retry lines, Retry / Exit and the
// single Exit, with the dim background.
SceneObject* MakeNetworkDisconnectionPopup(SceneObject* parent);

SceneObject* MakeExitPopup(SceneObject* parent);
SceneObject* MakeSignOutPopup(SceneObject* parent);
SceneObject* MakeWebViewPopup(SceneObject* parent);
SceneObject* MakeOpenSoonPopup(SceneObject* parent);
SceneObject* MakeRivalLeftPopup(SceneObject* parent);
SceneObject* MakeProceedingPopup(SceneObject* parent);
SceneObject* MakeRefocusPopup(SceneObject* parent);

void RegisterShellPopups(Runtime& runtime, PopupMgr& popups);
} // namespace zorvo
