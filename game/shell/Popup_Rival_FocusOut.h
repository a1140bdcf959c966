#pragma once
// The popup that freezes a match while the rival has left it (kind NETWORK_DISCONNECTION_RIVAL, 26).
// When it starts the game's time scale goes to 0 and the countdown runs from the lane's
// WaitRivalRemainTime in real time, whole seconds (halves to even) in its label ("{0}" is the
// number; text 13207 of the string table), down to 0; the popup then waits for
// EVENT_POPUP_CLOSE(NETWORK_DISCONNECTION_RIVAL), which sets the time scale back to 1 and closes it.
// However it goes (that event, the back key, its scene unloading) the time scale comes back to 1 with
// it: a match must never stay frozen behind a popup that is gone. Switched off while it waits (its
// object hidden with a screen), it gives the time back too, and freezes the match again with the
// countdown going on when it is shown again. Its appear clip and dim run in real time (PopupFrame).
// Without a lane (ZorvoLaneMaster::Static) the wait is 10 s. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/core/ePOPUP.h"

#include <string>

namespace zorvo
{
class Popup_Rival_FocusOut : public Component
{
    ZORVO_CLASS(Popup_Rival_FocusOut, Component)

public:
    static constexpr int kTextRemain = 13207; // "... {0}": the seconds left

    Handle<ui::Text> m_scriptTextFromTable;
    float m_fRemainTime = 10.0f;
    int m_iRemainTime = 10;

    void EVENT_POPUP_CLOSE(ePOPUP eType);
    static std::string RemainText(int seconds);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine Countdown();
    void Freeze();
    void Unfreeze();
    bool m_bStarted = false; // the countdown has begun
    bool m_bClosed = false;  // the close event came: never freeze again
    bool m_bFroze = false;
};
} // namespace zorvo
