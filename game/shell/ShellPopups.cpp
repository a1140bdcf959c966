/*
 * Builds the shell's popups in code and registers their builders by kind and template path.
 * Builders that use Frame get an inactive root with its PopupCtrl, add their own component and
 * labels, and switch the root on last, so that the first enable finds the handles set. Button
 * callbacks hold a Handle to their target and do nothing once it is gone. Titles and messages come
 * from the string table, with English fallbacks.
 */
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

#include <functional>
#include <string>
#include <vector>

namespace zorvo
{
namespace
{
// Binds a button to a member function. The lambda looks the target up at each click, so a button
// that outlives its component does not call into a dead object.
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

// Creates the label with empty text; the caller sets the words, and also the wrapping when the
// text may need several lines.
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

// The returned root is still inactive, and the caller must switch it on after wiring; MessagePopup
// does this for the builders that end in it.
Built Frame(SceneObject* parent, const char* name, glm::vec2 size, const std::string& title, bool closeButton)
{
    Built b{kit::MakePopupFrame(*parent, name, size, title, closeButton), nullptr};
    // Switched off before PopupCtrl is added, so the controller's first enable waits until its
    // fields are set.
    b.frame.root->SetActive(false);
    b.ctrl = b.frame.root->AddComponent<PopupCtrl>();
    b.ctrl->m_bUseBackground = true;
    return b;
}

// The label is returned for builders that need it later: the rival popup passes an empty text and
// keeps the label for its countdown.
ui::Text* Message(kit::PopupFrame& frame, const std::string& text)
{
    ui::Text* t = BodyLabel(*frame.body, "Message", kit::TextRole::Body, kit::Place::Fill(30));
    t->SetWrap(true);
    t->SetText(text);
    return t;
}

// What a button of a component does, for as long as the component lives.
template <class C> std::function<void()> Call(C* target, void (C::*method)())
{
    // The same handle guard as in OnClick, but packed in a std::function, so that it can sit in a
    // FooterButton and one callback can serve two buttons.
    Handle<C> h(target);
    return [h, method]
    {
        if (C* c = h.Get())
            (c->*method)();
    };
}

// One button for MessagePopup. The name and caption are borrowed pointers, which must stay valid
// until the popup is built; the builders here pass string literals.
struct FooterButton
{
    const char* name;
    const char* caption;
    kit::ButtonRole role;
    float width;
    std::function<void()> click;
};

// A message popup: the message in its body, its footer buttons, and its close button doing onClose.
SceneObject* MessagePopup(Built& b, const std::string& message, const std::vector<FooterButton>& buttons,
                          const std::function<void()>& onClose)
{
    Message(b.frame, message);
    // Buttons join the footer in the order of the list, so the quit popup adds Back before Exit.
    for (const FooterButton& f : buttons)
        kit::AddFooterButton(b.frame, f.name, f.caption, f.role, f.width)->onClick.AddListener(f.click);
    if (b.frame.closeButton)
        b.frame.closeButton->onClick.AddListener(onClose);
    // The message and callbacks are in place by now, so this is the point where the popup may have
    // its first enable.
    b.frame.root->SetActive(true);
    return b.frame.root;
}
} // namespace

// One popup serves both yes/no questions and plain notices: it is built with both button groups,
// and PopupCtrl receives the root of each, so a whole group can be switched through one object.
SceneObject* MakeCommonPopup(SceneObject* parent)
{
    kit::PopupFrame frame = kit::MakePopupFrame(*parent, "Popup_Common", {860, 600}, TextOr(13509, "NOTICE"));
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
    // Each button is 300 wide with its centre 170 from the middle, so Yes spans -320 to -20 and No
    // 20 to 320, which leaves a gap of 40.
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
        // The controller gets the close button's object only when the frame has one; otherwise its
        // handle keeps its default.
        ctrl->m_objCloseButton = &frame.closeButton->GetSceneObject();
        OnClick(frame.closeButton, ctrl, &PopupCtrl::Close);
    }
    return frame.root;
}

// The frame is made without a close button, which leaves Retry and Exit as the player's choices.
// The component moves between its phases by switching the objects handed over here, so each one
// has to reach the right field.
SceneObject* MakeNetworkDisconnectionPopup(SceneObject* parent)
{
    kit::PopupFrame frame = kit::MakePopupFrame(*parent, "Popup_NetworkDisconnection", {860, 640},
                                                TextOr(13510, "CONNECTION LOST"), false);
    frame.root->SetActive(false); // wired before its first enable
    auto* ctrl = frame.root->AddComponent<PopupCtrl>();
    ctrl->m_bUseBackground = true;
    auto* popup = frame.root->AddComponent<Popup_NetworkDisconnection>();

    // This label and ContinuousTry take the same place in the body, so only one of them can be
    // readable at a time; they go into separate arrays so that each can be shown alone.
    ui::Text* first =
        BodyLabel(*frame.body, "FirstTry", kit::TextRole::Body, kit::Place::Top({780, 140}, 10));
    first->SetWrap(true);
    first->SetText(TextOr(13511, "Check your network connection."));
    ui::Text* retry =
        BodyLabel(*frame.body, "ContinuousTry", kit::TextRole::Body, kit::Place::Top({780, 140}, 10));
    retry->SetWrap(true);
    retry->SetText(TextOr(13512, "Still no answer from the server."));
    // Left without text here: the seconds are written by the popup's own countdown through
    // m_textRemainTime.
    ui::Text* remain =
        BodyLabel(*frame.body, "RemainTime", kit::TextRole::Value, kit::Place::Bottom({780, 90}, 20));
    popup->m_arrObjFirstTry = {&first->GetSceneObject()};
    popup->m_arrObjContinuousTry = {&retry->GetSceneObject()};
    popup->m_textRemainTime = remain;

    ui::Button* retryButton = kit::MakeButton(*frame.footer, "Retry", "RETRY", kit::ButtonRole::Primary,
                                              kit::Place::Center({300, 104}, {-170, 0}));
    ui::Button* exitButton = kit::MakeButton(*frame.footer, "Exit", "EXIT", kit::ButtonRole::Danger,
                                             kit::Place::Center({300, 104}, {170, 0}));
    // A second exit button is needed because the first belongs to the pair with Retry, while this
    // one stands alone during a match. Both run the same OnClick_Exit.
    ui::Button* exitOnly = kit::MakeButton(*frame.footer, "ExitOnly", "EXIT", kit::ButtonRole::Danger,
                                           kit::Place::Center({340, 104}));
    OnClick(retryButton, popup, &Popup_NetworkDisconnection::OnClick_Retry);
    OnClick(exitButton, popup, &Popup_NetworkDisconnection::OnClick_Exit);
    OnClick(exitOnly, popup, &Popup_NetworkDisconnection::OnClick_Exit);
    popup->m_arrObjBtn = {&retryButton->GetSceneObject(), &exitButton->GetSceneObject()};
    popup->m_ObjBtnExitOnly = &exitOnly->GetSceneObject();
    // Must stay after the assignments above: the component's OnEnable works with these arrays and
    // handles.
    frame.root->SetActive(true);
    return frame.root;
}

SceneObject* MakeWebViewPopup(SceneObject* parent)
{
    Built b = Frame(parent, "Popup_WebView", {960, 1300}, TextOr(13516, "WEB PAGE"), true);
    auto* popup = b.frame.root->AddComponent<Popup_WebView>();
    SceneObject* page = kit::Panel(*b.frame.body, "Page", kit::Place::Fill(10), kit::Theme().panelInset);
    ui::Text* note = BodyLabel(*page, "Note", kit::TextRole::Body, kit::Place::Center({820, 200}, {0, 80}));
    note->SetWrap(true);
    note->SetText(TextOr(13517, "This page opens in your web browser."));
    ui::Text* address =
        BodyLabel(*page, "Address", kit::TextRole::Muted, kit::Place::Center({820, 120}, {0, -60}));
    address->SetWrap(true);
    // Popup_WebView::Start writes the address into this label, so the handle has to be set before
    // the root goes on.
    popup->m_textAddress = address;
    // Both this button and the one in the frame call the component and not PopupCtrl::Close, so
    // that the web view hook is asked first.
    OnClick(kit::AddFooterButton(b.frame, "Close", "CLOSE", kit::ButtonRole::Secondary, 340), popup,
            &Popup_WebView::OnClick_Close);
    if (b.frame.closeButton)
        OnClick(b.frame.closeButton, popup, &Popup_WebView::OnClick_Close);
    b.frame.root->SetActive(true);
    return b.frame.root;
}

SceneObject* MakeExitPopup(SceneObject* parent)
{
    Built b = Frame(parent, "Popup_Exit", {860, 560}, TextOr(13513, "QUIT"), true);
    auto* popup = b.frame.root->AddComponent<Popup_Exit>();
    // The eCOMMON_POPUP value doubles as the string table id of the question. The frame's close
    // button has its own handler in Popup_Exit, separate from Back.
    return MessagePopup(
        b, TextOr(static_cast<int>(eCOMMON_POPUP::QUIT_GAME), "Do you want to quit the game?"),
        {{"Back", "BACK", kit::ButtonRole::Secondary, 300, Call(popup, &Popup_Exit::OnClick_Back)},
         {"Exit", "QUIT", kit::ButtonRole::Danger, 300, Call(popup, &Popup_Exit::OnClick_Exit)}},
        Call(popup, &Popup_Exit::OnClick_Close));
}

SceneObject* MakeSignOutPopup(SceneObject* parent)
{
    Built b = Frame(parent, "Popup_SignOut", {860, 560}, TextOr(13514, "SIGN OUT"), true);
    auto* popup = b.frame.root->AddComponent<PopupEvent>();
    // Cancel and the frame's close button share this callback and only close the popup; PopupEvent
    // is reached by the Sign out button alone.
    const std::function<void()> close = Call(b.ctrl, &PopupCtrl::Close);
    return MessagePopup(
        b, TextOr(13515, "Sign out of this account?\nYou can sign in again on the title screen."),
        {{"Cancel", "CANCEL", kit::ButtonRole::Secondary, 300, close},
         {"SignOut", "SIGN OUT", kit::ButtonRole::Danger, 300, Call(popup, &PopupEvent::OnClick_Singout)}},
        close);
}

// This popup needs no component of its own: OK and the close button both go to the controller that
// Frame has added.
SceneObject* MakeOpenSoonPopup(SceneObject* parent)
{
    Built b = Frame(parent, "Popup_OpenSoon", {860, 520}, TextOr(13518, "COMING SOON"), true);
    const std::function<void()> close = Call(b.ctrl, &PopupCtrl::Close);
    return MessagePopup(b, TextOr(13519, "This feature is on its way.\nCheck back after the next update!"),
                        {{"OK", "OK", kit::ButtonRole::Primary, 340, close}}, close);
}

SceneObject* MakeRivalLeftPopup(SceneObject* parent)
{
    Built b = Frame(parent, "Popup_Rival_FocusOut", {860, 520}, TextOr(13520, "RIVAL LEFT"), false);
    auto* popup = b.frame.root->AddComponent<Popup_Rival_FocusOut>();
    // The text starts empty because the countdown supplies it. The handle must be set before the
    // root goes on, since Start leads straight to the countdown.
    popup->m_scriptTextFromTable = Message(b.frame, "");
    b.frame.root->SetActive(true);
    return b.frame.root;
}

SceneObject* MakeProceedingPopup(SceneObject* parent)
{
    // A small card: the busy indicator covers the screen with its dim and blocks taps, no buttons.
    Built b = Frame(parent, "Popup_Proceeding", {520, 320}, "", false);
    // With no button on the card, this listener is what closes the popup when the event for its
    // kind arrives.
    b.frame.root->AddComponent<Popup_Proceeding>();
    BodyLabel(*b.frame.body, "Message", kit::TextRole::Heading, kit::Place::Fill(10))
        ->SetText(TextOr(13521, "Please wait..."));
    b.frame.root->SetActive(true);
    return b.frame.root;
}

// Also built without buttons, so it stays up until Popup_ReFocus hears the close event for its
// kind.
SceneObject* MakeRefocusPopup(SceneObject* parent)
{
    Built b = Frame(parent, "Popup_ReFocus", {860, 460}, TextOr(13522, "WELCOME BACK"), false);
    b.frame.root->AddComponent<Popup_ReFocus>();
    Message(b.frame, TextOr(13523, "Checking the connection to the server..."));
    b.frame.root->SetActive(true);
    return b.frame.root;
}

// Links each kind to its builder in two steps: the runtime learns which function belongs to a
// path, and the popup manager learns which path belongs to a kind. A new popup therefore needs one
// row in the table, with a path that no other row uses.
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
    // The kind is used as an index, so the array must have been grown to ePOPUP::END by now. It is
    // never shrunk, and kinds without a row here keep the path they had.
    for (const Entry& e : entries)
    {
        runtime.RegisterTemplate(std::string(e.path), e.make);
        popups.m_arrPopupTemplates[static_cast<size_t>(e.kind)] = e.path;
    }
}
} // namespace zorvo
