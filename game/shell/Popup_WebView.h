#pragma once
// The frame around the notice board's web view (kind WEB_VIEW_FULL): lobby notices and the option
// menu's pages. When it starts it hands itself to the notice board; its close button asks the notice
// board to hide the web view (without a notice board it closes itself); EVENT_POPUP_CLOSE(WEB_VIEW_FULL)
// closes it; when destroyed it asks the notice board to destroy the web view object. On the desktop
// the page itself opens in the system browser: the frame says so and names the page's site
// (m_textAddress, the address without its query). Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/core/ePOPUP.h"

#include <functional>
#include <string>

namespace zorvo
{
class Popup_WebView : public Component
{
    ZORVO_CLASS(Popup_WebView, Component)

public:
    struct Hooks
    {
        std::function<void(Popup_WebView*)> setPopupWebviewScript; // NoticeBoardMgr.SetPopupWebviewScript
        std::function<void(bool)> showWebview;                     // NoticeBoardMgr.ShowWebview
        std::function<void()> destroyWebview;                      // NoticeBoardMgr's web view object
    };
    static Hooks hooks;

    Handle<ui::Text> m_textAddress; // ours: the page shown in the browser

    void OnClick_Close();
    void EVENT_POPUP_CLOSE(ePOPUP eType);
    // The address without its query and fragment.
    static std::string ShownAddress(const std::string& url);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
} // namespace zorvo
