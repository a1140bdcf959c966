/*
 * Puts a popup frame around a web view that is worked through hooks, and labels it with the
 * current page address. Start announces the popup to the hook, the close button asks for the view
 * to be hidden, and OnDestroy asks for its removal; an unset hook is skipped.
 */
#include "game/shell/Popup_WebView.h"

#include "game/core/WyEventListener.h"
#include "game/shell/PopupCtrl.h"
#include "game/shell/Popup_Support.h"

namespace zorvo
{
ZORVO_CLASS_INFO(Popup_WebView, ZORVO_HANDLER(EVENT_POPUP_CLOSE))

Popup_WebView::Hooks Popup_WebView::hooks;

std::string Popup_WebView::ShownAddress(const std::string& url)
{
    // Without '?' or '#' the search gives npos and substr keeps the whole text; "page?id=7#top"
    // becomes "page".
    return url.substr(0, url.find_first_of("?#"));
}

void Popup_WebView::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void Popup_WebView::Start()
{
    if (ui::Text* t = m_textAddress.Get())
        t->SetText(ShownAddress(Popup_Support::strSupportUrl));
    if (hooks.setPopupWebviewScript)
        hooks.setPopupWebviewScript(this);
}

void Popup_WebView::OnDestroy()
{
    if (hooks.destroyWebview)
        hooks.destroyWebview();
    WyEventListener::RemoveListener(this);
}

void Popup_WebView::OnClick_Close()
{
    if (hooks.showWebview)
        hooks.showWebview(false);
    else if (PopupCtrl* ctrl = GetSceneObject().GetComponent<PopupCtrl>())
        ctrl->Close();
}

void Popup_WebView::EVENT_POPUP_CLOSE(ePOPUP eType)
{
    if (eType != ePOPUP::WEB_VIEW_FULL)
        return;
    if (PopupCtrl* ctrl = GetSceneObject().GetComponent<PopupCtrl>())
        ctrl->Close();
}
} // namespace zorvo
