/*
 * Builds the shell's two popups in code and makes them known by template name. Each builder
 * creates a frame, adds the controlling components to its root, fills body and footer, connects
 * the buttons to component methods and returns the root. RegisterShellPopups ties the parts
 * together: it registers each builder under its name and enters that name in the popup manager's
 * table at the popup's kind.
 */
#include "game/core/shell/ShellPopups.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "game/core/shell/PopupCtrl.h"
#include "game/core/shell/PopupMgr.h"
#include "game/core/shell/Popup_NetworkDisconnection.h"
#include "game/core/ui/PopupFrame.h"
#include "game/core/ui/ScreenKit.h"

#include <string>

namespace zorvo
{
namespace
{
template <class C> void OnClick(ui::Button* button, C* target, void (C::*method)())
{
    // The listener is stored with the button and may outlive the target. It keeps a handle instead
    // of the raw pointer, so a click after the target is gone does nothing.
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
    // Labels start empty; the text is set by the builder or later through the pointer the builder
    // stores in the component.
    ui::Text* t = kit::Label(parent, name, "", role, place);
    t->SetAlignment(ui::TextAnchor::MiddleCenter);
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
    // Both groups are always built and handed to the controller, so one template can serve a
    // question as well as a plain notice. The 300-wide buttons sit 170 to either side of the
    // centre, so their inner edges are at -20 and 20, a gap of 40.
    SceneObject* yesNo = group("YesNo");
    OnClick(kit::MakeButton(*yesNo, "Yes", "YES", kit::ButtonRole::Primary,
                            kit::Place::Center({300, 104}, {-170, 0})),
            ctrl, &PopupCtrl::OnClick_YES);
    OnClick(kit::MakeButton(*yesNo, "No", "NO", kit::ButtonRole::Secondary,
                            kit::Place::Center({300, 104}, {170, 0})),
            ctrl, &PopupCtrl::OnClick_NO);
    // The 340-wide OK button reaches from -170 to 170 and so covers parts of both YES and NO. The
    // two groups are meant to be shown in turn, not together.
    SceneObject* confirm = group("Confirm");
    OnClick(kit::MakeButton(*confirm, "OK", "OK", kit::ButtonRole::Primary, kit::Place::Center({340, 104})),
            ctrl, &PopupCtrl::OnClick_CONFIRM);
    ctrl->m_rootYesNoButton = yesNo;
    ctrl->m_rootConfirmButton = confirm;
    // The frame may come without a close button, and then m_objCloseButton is left as it was.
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
    // Takes the same place as the first message, so only one of the two labels should be visible
    // at a time. Each goes into its own list below, which lets the popup switch between them.
    ui::Text* retry =
        BodyLabel(*frame.body, "ContinuousTry", kit::TextRole::Body, kit::Place::Top({780, 140}, 10));
    retry->SetWrap(true);
    retry->SetText("Trying to reconnect again...");
    // No text is set here: the label is handed to the popup through m_textRemainTime.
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
    // Retry and its Exit form one set, and the single Exit is kept apart, so the popup can offer
    // leaving without a retry. Both Exit buttons call the same method.
    popup->m_arrObjBtn = {&retryButton->GetSceneObject(), &exitButton->GetSceneObject()};
    popup->m_ObjBtnExitOnly = &exitOnly->GetSceneObject();
    // Only now can the components see their first enable, with labels, lists and buttons in place.
    // Wiring added below this line would come too late for it.
    frame.root->SetActive(true);
    return frame.root;
}

void RegisterShellPopups(Runtime& runtime, PopupMgr& popups)
{
    runtime.RegisterTemplate(std::string(kCommonPopupTemplate), &MakeCommonPopup);
    runtime.RegisterTemplate(std::string(kNetworkDisconnectionTemplate), &MakeNetworkDisconnectionPopup);
    // The table is indexed by popup kind, so it must reach up to END before the writes below. It
    // only grows: a longer table keeps its size, and the entries of other kinds are kept.
    if (popups.m_arrPopupTemplates.size() < static_cast<size_t>(ePOPUP::END))
        popups.m_arrPopupTemplates.resize(static_cast<size_t>(ePOPUP::END));
    popups.m_arrPopupTemplates[static_cast<size_t>(ePOPUP::COMMON)] = kCommonPopupTemplate;
    popups.m_arrPopupTemplates[static_cast<size_t>(ePOPUP::NETWORK_DISCONNECTION)] =
        kNetworkDisconnectionTemplate;
}
} // namespace zorvo
