#pragma once
// Two small popups of the app shell.
//
// Popup_Exit (kind EXIT_GAME), the quit confirmation the back key opens on the home screen:
//   Exit   clears the quit flag, quits the app (MyGlobals.Quit) and closes
//   Back   clears the quit flag and closes
//   Close  closes (closing an EXIT_GAME popup clears the flag as well)
// PopupEvent, the sign-out confirmation's button (kind SIGN_OUT): OnClick_Singout raises
// EVENT_POPUP_SIGNOUT, which the sign-in flow handles. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"

namespace zorvo
{
class Popup_Exit : public Component
{
    ZORVO_CLASS(Popup_Exit, Component)

public:
    void OnClick_Exit();
    void OnClick_Back();
    void OnClick_Close();
};

class PopupEvent : public Component
{
    ZORVO_CLASS(PopupEvent, Component)

public:
    void OnClick_Singout();
};
} // namespace zorvo
