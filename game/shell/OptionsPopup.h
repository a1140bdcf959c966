#pragma once
// The options popup (kind OPTION) built with the screen-builder kit: two tabs (Popup_OptionSupport),
// the settings page (OptionMgr: graphics quality, music and effects volumes with their minus and plus
// buttons, vibration and push switches) and the support page (Popup_Support: version, account code
// and copy, the policy, terms, community and help-desk links, and sign-out). Main thread.

#include <string_view>

namespace zorvo
{
class SceneObject;

constexpr std::string_view kOptionPopupTemplate = "060.popup/Popup_Option";

SceneObject* MakeOptionPopup(SceneObject* parent);
} // namespace zorvo
