#pragma once
// The spare challenge's clock on the heads-up display. The game server drives it: each time update
// (EVENT_SPARE_MODE_REFRESH_REMAINED_TIME, in seconds) sets the seconds left and the active and paused
// flags and restarts the countdown, which then runs down by frame time while the clock is active and
// not paused. The label shows the seconds left rounded to the nearest whole second (halves to the
// even neighbour): above 10 s in the normal style, at 10 s or less in the end style; at 0 (or when
// the server stops the clock at 0) both labels read "0".
//
// The first two bonus grants the server reports (the challenge's bonus, then the advert's) raise
// EVENT_SPARE_MODE_BONUS_TIME_ACHIEVED for the display's notice; later ones raise nothing.
//
// The seconds left are static: the lane master's spare turn timer reads them every frame
// (GetRemainedTime). They start at 120 and are only ever set by the server's updates. The widget
// registers on the bus in Initialize (the display calls it) and leaves the bus when destroyed. Main
// thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace zorvo
{
class SceneObject;
namespace ui
{
class Text;
}

class SpareModeTimerCtrl : public Component
{
    ZORVO_CLASS(SpareModeTimerCtrl, Component)

public:
    static constexpr float kEndStyleSeconds = 10.0f;

    Handle<SceneObject> m_objNormal, m_objNormal_End;
    Handle<ui::Text> m_textNormalTime, m_textNormalTime_End;

    static inline float m_fRemainedTime = 120.0f;
    bool m_bActive = false, m_bPaused = false;
    bool m_bBonusTimeAcquired = false, m_bAdBonusTimeAcquired = false;

    void Initialize();
    static float GetRemainedTime() { return m_fRemainedTime; }
    // The shown seconds of a time left: nearest whole second, halves to even ("0" at 0 or below).
    static std::string ShownSeconds(float seconds);

    void EVENT_SPARE_MODE_REFRESH_REMAINED_TIME(float fRemainedTime, float fBonusTime, bool bActive,
                                                bool bPaused);

protected:
    void OnDestroy() override;

private:
    Routine Countdown();
    void Show(float seconds);
    RoutineHandle m_countdown;
};
} // namespace zorvo
