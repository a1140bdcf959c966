#include "game/shell/ShellPopups.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "game/core/ui/PopupFrame.h"
#include "game/core/ui/ScreenKit.h"
#include "game/shell/OptionsPopup.h"
#include "game/shell/PopupCtrl.h"
#include "game/shell/PopupMgr.h"
#include "game/shell/Popup_Exit.h"
#include "game/shell/Popup_NetworkDisconnection.h"
#include "game/shell/Popup_Rival_FocusOut.h"
#include "game/shell/Popup_SelfClosing.h"
#include "game/shell/Popup_WebView.h"

#include <string>

namespace zorvo
{
namespace
{
template <class C> void OnClick(ui::Button* button, C* target, void (C::*method)())
{
    Handle<C> h(target);
    button->onClick.AddListener(
        [h, method]
        {
            if (C* c = h.Get())
                (c->*method)();
        });
}

ui::Text* BodyLabel(SceneObject& parent, const char* name, kit::TextRole role, const kit::Place& place)
{
    ui::Text* t = kit::Label(parent, name, "", role, place);
    t->SetAlignment(ui::TextAnchor::MiddleCenter);
    return t;
}

// The string table's text, or the fallback while no table is loaded.
std::string TextOr(int id, const char* fallback)
{
    std::string text = PopupCtrl::TableText(id);
    return text.empty() ? std::string(fallback) : text;
}

// A popup frame with its controller and dim background, wired before its first enable.
struct Built
{
    kit::PopupFrame frame;
    PopupCtrl* ctrl = nullptr;
};

Built Frame(SceneObject* parent, const char* name, glm::vec2 size, const char* title, bool closeButton)
{
    Built b{kit::MakePopupFrame(*parent, name, size, title, closeButton), nullptr};
    b.frame.root->SetActive(false);
    b.ctrl = b.frame.root->AddComponent<PopupCtrl>();
    b.ctrl->m_bUseBackground = true;
    return b;
}

ui::Text* Message(kit::PopupFrame& frame, const std::string& text)
{
    ui::Text* t = BodyLabel(*frame.body, "Message", kit::TextRole::Body, kit::Place::Fill(30));
    t->SetWrap(true);
    t->SetText(text);
    return t;
}
} // namespace

SceneObject* MakeCommonPopup(SceneObject* parent)
{
    kit::PopupFrame frame = kit::MakePopupFrame(*parent, "Popup_Common", {860, 600}, "NOTICE");
    auto* ctrl = frame.root->AddComponent<PopupCtrl>();
    ctrl->m_bUseBackground = true;
    ui::Text* text = BodyLabel(*frame.body, "Message", kit::TextRole::Body, kit::Place::Fill(20));
    text->SetWrap(true);
    ctrl->m_text = text;

    // The two button groups overlap in the footer: the footer's row must not place them side by side.
    auto group = [&](const char* name)
    {
        SceneObject* g = kit::Widget(*frame.footer, name, kit::Place::Fill());
        g->AddComponent<ui::LayoutElement>()->ignoreLayout = true;
        return g;
    };
    SceneObject* yesNo = group("YesNo");
    OnClick(kit::MakeButton(*yesNo, "Yes", "YES", kit::ButtonRole::Primary,
                            kit::Place::Center({300, 104}, {-170, 0})),
            ctrl, &PopupCtrl::OnClick_YES);
    OnClick(kit::MakeButton(*yesNo, "No", "NO", kit::ButtonRole::Secondary,
                            kit::Place::Center({300, 104}, {170, 0})),
            ctrl, &PopupCtrl::OnClick_NO);
    SceneObject* confirm = group("Confirm");
    OnClick(kit::MakeButton(*confirm, "OK", "OK", kit::ButtonRole::Primary, kit::Place::Center({340, 104})),
            ctrl, &PopupCtrl::OnClick_CONFIRM);
    ctrl->m_rootYesNoButton = yesNo;
    ctrl->m_rootConfirmButton = confirm;
    if (frame.closeButton)
    {
        ctrl->m_objCloseButton = &frame.closeButton->GetSceneObject();
        OnClick(frame.closeButton, ctrl, &PopupCtrl::Close);
    }
    return frame.root;
}

SceneObject* MakeNetworkDisconnectionPopup(SceneObject* parent)
{
    kit::PopupFrame frame =
        kit::MakePopupFrame(*parent, "Popup_NetworkDisconnection", {860, 640}, "CONNECTION LOST", false);
    frame.root->SetActive(false); // wired before its first enable
    auto* ctrl = frame.root->AddComponent<PopupCtrl>();
    ctrl->m_bUseBackground = true;
    auto* popup = frame.root->AddComponent<Popup_NetworkDisconnection>();

    ui::Text* first =
        BodyLabel(*frame.body, "FirstTry", kit::TextRole::Body, kit::Place::Top({780, 140}, 10));
    first->SetWrap(true);
    first->SetText("The connection to the server was lost.\nReconnecting...");
    ui::Text* retry =
        BodyLabel(*frame.body, "ContinuousTry", kit::TextRole::Body, kit::Place::Top({780, 140}, 10));
    retry->SetWrap(true);
    retry->SetText("Trying to reconnect again...");
    ui::Text* remain =
        BodyLabel(*frame.body, "RemainTime", kit::TextRole::Value, kit::Place::Bottom({780, 90}, 20));
    popup->m_arrObjFirstTry = {&first->GetSceneObject()};
    popup->m_arrObjContinuousTry = {&retry->GetSceneObject()};
    popup->m_textRemainTime = remain;

    ui::Button* retryButton = kit::MakeButton(*frame.footer, "Retry", "RETRY", kit::ButtonRole::Primary,
                                              kit::Place::Center({300, 104}, {-170, 0}));
    ui::Button* exitButton = kit::MakeButton(*frame.footer, "Exit", "EXIT", kit::ButtonRole::Danger,
                                             kit::Place::Center({300, 104}, {170, 0}));
    ui::Button* exitOnly = kit::MakeButton(*frame.footer, "ExitOnly", "EXIT", kit::ButtonRole::Danger,
                                           kit::Place::Center({340, 104}));
    OnClick(retryButton, popup, &Popup_NetworkDisconnection::OnClick_Retry);
    OnClick(exitButton, popup, &Popup_NetworkDisconnection::OnClick_Exit);
    OnClick(exitOnly, popup, &Popup_NetworkDisconnection::OnClick_Exit);
    popup->m_arrObjBtn = {&retryButton->GetSceneObject(), &exitButton->GetSceneObject()};
    popup->m_ObjBtnExitOnly = &exitOnly->GetSceneObject();
    frame.root->SetActive(true);
    return frame.root;
}

SceneObject* MakeExitPopup(SceneObject* parent)
{
    Built b = Frame(parent, "Popup_Exit", {860, 560}, "QUIT", true);
    auto* popup = b.frame.root->AddComponent<Popup_Exit>();
    Message(b.frame, TextOr(static_cast<int>(eCOMMON_POPUP::QUIT_GAME), "Do you want to quit the game?"));
    OnClick(kit::AddFooterButton(b.frame, "Back", "BACK", kit::ButtonRole::Secondary, 300), popup,
            &Popup_Exit::OnClick_Back);
    OnClick(kit::AddFooterButton(b.frame, "Exit", "QUIT", kit::ButtonRole::Danger, 300), popup,
            &Popup_Exit::OnClick_Exit);
    if (b.frame.closeButton)
        OnClick(b.frame.closeButton, popup, &Popup_Exit::OnClick_Close);
    b.frame.root->SetActive(true);
    return b.frame.root;
}

SceneObject* MakeSignOutPopup(SceneObject* parent)
{
    Built b = Frame(parent, "Popup_SignOut", {860, 560}, "SIGN OUT", true);
    auto* popup = b.frame.root->AddComponent<PopupEvent>();
    Message(b.frame, "Sign out of this account?\nYou can sign in again on the title screen.");
    OnClick(kit::AddFooterButton(b.frame, "Cancel", "CANCEL", kit::ButtonRole::Secondary, 300), b.ctrl,
            &PopupCtrl::Close);
    OnClick(kit::AddFooterButton(b.frame, "SignOut", "SIGN OUT", kit::ButtonRole::Danger, 300), popup,
            &PopupEvent::OnClick_Singout);
    if (b.frame.closeButton)
        OnClick(b.frame.closeButton, b.ctrl, &PopupCtrl::Close);
    b.frame.root->SetActive(true);
    return b.frame.root;
}

SceneObject* MakeWebViewPopup(SceneObject* parent)
{
    Built b = Frame(parent, "Popup_WebView", {960, 1300}, "WEB PAGE", true);
    auto* popup = b.frame.root->AddComponent<Popup_WebView>();
    SceneObject* page = kit::Panel(*b.frame.body, "Page", kit::Place::Fill(10), kit::Theme().panelInset);
    ui::Text* note = BodyLabel(*page, "Note", kit::TextRole::Body, kit::Place::Center({820, 200}, {0, 80}));
    note->SetWrap(true);
    note->SetText("This page opens in your web browser.");
    ui::Text* address =
        BodyLabel(*page, "Address", kit::TextRole::Muted, kit::Place::Center({820, 120}, {0, -60}));
    address->SetWrap(true);
    popup->m_textAddress = address;
    OnClick(kit::AddFooterButton(b.frame, "Close", "CLOSE", kit::ButtonRole::Secondary, 340), popup,
            &Popup_WebView::OnClick_Close);
    if (b.frame.closeButton)
        OnClick(b.frame.closeButton, popup, &Popup_WebView::OnClick_Close);
    b.frame.root->SetActive(true);
    return b.frame.root;
}

SceneObject* MakeOpenSoonPopup(SceneObject* parent)
{
    Built b = Frame(parent, "Popup_OpenSoon", {860, 520}, "COMING SOON", true);
    Message(b.frame, "This feature is on its way.\nCheck back after the next update!");
    OnClick(kit::AddFooterButton(b.frame, "OK", "OK", kit::ButtonRole::Primary, 340), b.ctrl,
            &PopupCtrl::Close);
    if (b.frame.closeButton)
        OnClick(b.frame.closeButton, b.ctrl, &PopupCtrl::Close);
    b.frame.root->SetActive(true);
    return b.frame.root;
}

SceneObject* MakeRivalLeftPopup(SceneObject* parent)
{
    Built b = Frame(parent, "Popup_Rival_FocusOut", {860, 520}, "RIVAL LEFT", false);
    auto* popup = b.frame.root->AddComponent<Popup_Rival_FocusOut>();
    popup->m_scriptTextFromTable = Message(b.frame, "");
    b.frame.root->SetActive(true);
    return b.frame.root;
}

SceneObject* MakeProceedingPopup(SceneObject* parent)
{
    // A small card: the busy indicator covers the screen with its dim and blocks taps, no buttons.
    Built b = Frame(parent, "Popup_Proceeding", {520, 320}, "", false);
    b.frame.root->AddComponent<Popup_Proceeding>();
    BodyLabel(*b.frame.body, "Message", kit::TextRole::Heading, kit::Place::Fill(10))
        ->SetText("Please wait...");
    b.frame.root->SetActive(true);
    return b.frame.root;
}

SceneObject* MakeRefocusPopup(SceneObject* parent)
{
    Built b = Frame(parent, "Popup_ReFocus", {860, 460}, "WELCOME BACK", false);
    b.frame.root->AddComponent<Popup_ReFocus>();
    Message(b.frame, "Checking the connection to the server...");
    b.frame.root->SetActive(true);
    return b.frame.root;
}

void RegisterShellPopups(Runtime& runtime, PopupMgr& popups)
{
    struct Entry
    {
        ePOPUP kind;
        std::string_view path;
        SceneObject* (*make)(SceneObject*);
    };
    // clang-format off
    const Entry entries[] = {
        {ePOPUP::COMMON,                      kCommonPopupTemplate,                &MakeCommonPopup},
        {ePOPUP::NETWORK_DISCONNECTION,       kNetworkDisconnectionTemplate,       &MakeNetworkDisconnectionPopup},
        {ePOPUP::EXIT_GAME,                   kExitPopupTemplate,                  &MakeExitPopup},
        {ePOPUP::SIGN_OUT,                    kSignOutPopupTemplate,               &MakeSignOutPopup},
        {ePOPUP::WEB_VIEW_FULL,               kWebViewPopupTemplate,               &MakeWebViewPopup},
        {ePOPUP::OPEN_SOON,                   kOpenSoonPopupTemplate,              &MakeOpenSoonPopup},
        {ePOPUP::NETWORK_DISCONNECTION_RIVAL, kRivalLeftPopupTemplate,             &MakeRivalLeftPopup},
        {ePOPUP::PROCEEDING,                  kProceedingPopupTemplate,            &MakeProceedingPopup},
        {ePOPUP::REFOCUS,                     kRefocusPopupTemplate,               &MakeRefocusPopup},
        {ePOPUP::OPTION,                      kOptionPopupTemplate,                &MakeOptionPopup},
    };
    // clang-format on
    if (popups.m_arrPopupTemplates.size() < static_cast<size_t>(ePOPUP::END))
        popups.m_arrPopupTemplates.resize(static_cast<size_t>(ePOPUP::END));
    for (const Entry& e : entries)
    {
        runtime.RegisterTemplate(std::string(e.path), e.make);
        popups.m_arrPopupTemplates[static_cast<size_t>(e.kind)] = e.path;
    }
}
} // namespace zorvo
