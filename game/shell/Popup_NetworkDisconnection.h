#pragma once
// The popup shown while the game server's connection is lost (kind NETWORK_DISCONNECTION).
//
// Phases: first wait (the countdown, no buttons) -> decision (Retry and Exit; the single Exit during a
// match) -> after Retry, the retry wait (the countdown again, with the retry objects). The countdown
// starts at the connection's pong wait and counts real time, so it also runs while the game is paused
// (time scale 0); it shows whole seconds (rounded, halves to even) in text 50409 ("{0}" is the number).
// EVENT_SERVER_LINK_OFF jumps to the decision with text 50418; EVENT_POPUP_CLOSE(NETWORK_DISCONNECTION)
// closes the popup; Exit goes back to the title (Transition). The connection facts and the retry are
// the connection watchdog's (ConnectionManager); `link` puts another link in its place (tests).
// Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/ePOPUP.h"

#include <functional>
#include <vector>

namespace zorvo
{
class Popup_NetworkDisconnection : public Component
{
    ZORVO_CLASS(Popup_NetworkDisconnection, Component)

public:
    // What the popup asks of the connection: the watchdog's pong wait (10 s), whether a match runs,
    // and the player's retry.
    class Link
    {
    public:
        virtual ~Link() = default;
        virtual float DurationWaitPong() const = 0;
        virtual bool IsIngame() const = 0;
        virtual void UserWantToRetry() = 0;
    };
    // Null: the connection watchdog (without one: 10 s, no match, a retry does nothing).
    static inline Link* link = nullptr;
    static constexpr int kTextRemainTime = 50409;
    static constexpr int kTextServerOff = 50418;

    std::vector<Handle<SceneObject>> m_arrObjBtn; // Retry and Exit
    Handle<SceneObject> m_ObjBtnExitOnly;
    std::vector<Handle<SceneObject>> m_arrObjFirstTry;
    std::vector<Handle<SceneObject>> m_arrObjContinuousTry;
    Handle<ui::Text> m_textRemainTime;
    Handle<ui::Text> m_textServerOff; // not used
    float m_fRemainTime = 10.0f;
    int m_iRemainTime = 10;

    void OnClick_Retry();
    void OnClick_Exit();
    void EVENT_SERVER_LINK_OFF();
    void EVENT_POPUP_CLOSE(ePOPUP eType);

    // The text for a number of seconds (text 50409 with the number in place of "{0}").
    static std::string RemainText(int seconds);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void RestartCountdown();
    Routine Countdown();
    static void Show(const std::vector<Handle<SceneObject>>& objects, bool on);
    RoutineHandle m_countdown;
};
} // namespace zorvo
