#pragma once
// The component every popup carries: its kind, its dimming background, the buttons of the shared
// message popup, closing and destruction.
//
// Close (its own buttons, a close event): takes this popup's own entry off the back-key stack (every
// entry of the kind for REWARD_BAG_OPEN_HOW; none for PROCEEDING; EXIT_GAME also clears the quit flag),
// runs the message kind's closing effect, plays "DisAppear" when the popup shows "Appear", fades the
// background out and destroys the popup after the clip (at once without clips).
// CloseByBackButton (the back key, which has already popped the entry): the same without the stack and
// the message-kind effects, plus the kind's own back-key effect.
// Once hiding, a popup ignores its buttons and further closes (a second tap while it fades out runs
// no effect twice).
// A NETWORK_DISCONNECTION_RIVAL popup (which froze the match) sets the time scale back to 1 when it
// closes by either path and when it is destroyed.
//
// The message texts come from the string table (TableText). The effects that belong to subsystems
// above this folder (sign-in, the tutorial's analytics) reach this class through the static `hooks`,
// filled in by those subsystems; an absent hook does nothing.
// Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Text.h"
#include "game/core/eCOMMON_POPUP.h"
#include "game/core/ePOPUP.h"

#include <functional>
#include <string>

namespace zorvo
{
class PopupCtrl : public Component
{
    ZORVO_CLASS(PopupCtrl, Component)

public:
    struct Hooks
    {
        std::function<void()> existAccountLoginTry;       // sign-in: the linked account's sign-in
        std::function<void()> existAccountLoginTryCancel; // sign-in: that sign-in given up
        std::function<void()> tutorialCompleteAnalytics;  // the tutorial-complete analytics events
    };
    static Hooks hooks;

    // The string table's text of id; "" while no table is loaded.
    static std::string TableText(int id);

    bool m_bUseBackground = false;
    render::Color backgroundColor = render::Color(10.0f / 255.0f, 10.0f / 255.0f, 10.0f / 255.0f, 0.6f);
    eCOMMON_POPUP m_eCOMMON_TYPE = eCOMMON_POPUP::COMMON;
    Handle<ui::Text> m_text;
    Handle<SceneObject> m_rootYesNoButton;
    Handle<SceneObject> m_rootConfirmButton;
    Handle<SceneObject> m_objCloseButton;
    ePOPUP m_ePopupType = ePOPUP::COMMON;
    Handle<SceneObject> m_background;

    void Open(ePOPUP popupType);
    void Open(eCOMMON_POPUP eType, const std::string& strMessage);
    void SetButton();
    void AddBackground();
    void RemoveBackground();
    void Close();
    void CloseByBackButton();
    void DestroyPopup();

    void OnClick_YES();
    void OnClick_NO();
    void OnClick_CONFIRM();

protected:
    void OnDestroy() override;

private:
    void HideAndDestroy(); // the clip, the background fade and the destroy wait
    void RestoreTimeScale() const;
    Routine DestroyAfter(float seconds);
    RoutineHandle m_destroy;
    bool m_bClosing = false; // hiding: its buttons and closing effects do nothing more
    bool m_closing = false;
};
} // namespace zorvo
