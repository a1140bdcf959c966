#pragma once
// The popups that others open and close by event: the busy indicator (Popup_Proceeding, kind
// PROCEEDING) and the back-in-the-foreground notice (Popup_ReFocus, kind REFOCUS). Each registers on the
// bus when created, unregisters when destroyed, and on EVENT_POPUP_CLOSE of its own kind closes its
// popup through PopupCtrl.Close. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "game/core/ePOPUP.h"

namespace zorvo
{
class Popup_Proceeding : public Component
{
    ZORVO_CLASS(Popup_Proceeding, Component)

public:
    static constexpr ePOPUP kKind = ePOPUP::PROCEEDING;
    void EVENT_POPUP_CLOSE(ePOPUP eType);

protected:
    void Awake() override;
    void OnDestroy() override;
};

class Popup_ReFocus : public Component
{
    ZORVO_CLASS(Popup_ReFocus, Component)

public:
    static constexpr ePOPUP kKind = ePOPUP::REFOCUS;
    void EVENT_POPUP_CLOSE(ePOPUP eType);

protected:
    void Awake() override;
    void OnDestroy() override;
};
} // namespace zorvo
