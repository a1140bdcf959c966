/*
 * Runs the spare clock between server updates. An update stores the time and flags and restarts
 * Countdown, which takes off the frame time each tick and has Show pick the style and label. The
 * time left is static, shared with the lane master through the function installed in Initialize.
 * Initialize must run first, since it registers the widget for the updates.
 */
#include "game/ingame_ui/SpareModeTimerCtrl.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/WyEventListener.h"
#include "game/match/ZorvoLaneMaster.h"

#include <cmath>

namespace zorvo
{
ZORVO_CLASS_INFO(SpareModeTimerCtrl, ZORVO_HANDLER(EVENT_SPARE_MODE_REFRESH_REMAINED_TIME))

namespace
{
void SetActive(const Handle<SceneObject>& h, bool on)
{
    if (SceneObject* o = h.Get())
        o->SetActive(on);
}
void SetText(const Handle<ui::Text>& h, const std::string& text)
{
    if (ui::Text* t = h.Get())
        t->SetText(text);
}
} // namespace

std::string SpareModeTimerCtrl::ShownSeconds(float seconds)
{
    // Written as a negation so that a NaN time also gives "0".
    if (!(seconds > 0.0f))
        return "0";
    // nearbyint rounds in the default mode: to nearest, halves to even.
    return std::to_string(static_cast<long>(std::nearbyint(seconds)));
}

void SpareModeTimerCtrl::Initialize()
{
    SceneObject& self = GetSceneObject();
    if (!self.ActiveSelf())
        self.SetActive(true);
    WyEventListener::RemoveListener(this); // once, however often the display sets up
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    // The function captures nothing and reads only the static time, so it does not depend on this
    // widget staying alive.
    if (ZorvoLaneMaster* lane = ZorvoLaneMaster::Static) // its spare turn timer reads this clock
        lane->spareRemainedTime = [] { return GetRemainedTime(); };
    SetActive(m_objNormal, true);
    SetActive(m_objNormal_End, false);
    m_bBonusTimeAcquired = false;
    m_bAdBonusTimeAcquired = false;
}

void SpareModeTimerCtrl::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void SpareModeTimerCtrl::EVENT_SPARE_MODE_REFRESH_REMAINED_TIME(float fRemainedTime, float fBonusTime,
                                                                bool bActive, bool bPaused)
{
    m_fRemainedTime = fRemainedTime;
    m_bActive = bActive;
    m_bPaused = bPaused;
    if (fBonusTime > 0.0f)
    {
        bool grant = false;
        // One flag is used up per grant: the first two updates with a positive bonus each raise
        // the notice, and a third finds both flags set. Initialize clears them for the next run.
        if (!m_bBonusTimeAcquired)
            grant = m_bBonusTimeAcquired = true;
        else if (!m_bAdBonusTimeAcquired)
            grant = m_bAdBonusTimeAcquired = true;
        if (grant)
            WyEventListener::Broadcast("EVENT_SPARE_MODE_BONUS_TIME_ACHIEVED", {fBonusTime});
    }
    if (!GetSceneObject().ActiveInHierarchy())
    {
        Show(m_fRemainedTime);
        return; // routines cannot run on a hidden widget; the next update restarts the countdown
    }
    // The old routine must stop first, or two countdowns would both take off the frame time and
    // the clock would run twice as fast.
    StopRoutine(m_countdown);
    m_countdown = StartRoutine(Countdown());
}

void SpareModeTimerCtrl::Show(float seconds)
{
    const std::string shown = ShownSeconds(seconds);
    // The style follows the exact time, not the rounded one: 10.4 shows "10" in the normal style,
    // 10.0 shows "10" in the end style.
    const bool end = seconds <= kEndStyleSeconds;
    SetActive(m_objNormal, !end);
    SetActive(m_objNormal_End, end);
    SetText(end ? m_textNormalTime_End : m_textNormalTime, shown);
}

Routine SpareModeTimerCtrl::Countdown()
{
    // Holds the countdown back until there is time left and the clock is active; the label is not
    // touched meanwhile.
    while (!(m_fRemainedTime > 0.0f && m_bActive))
        co_await NextTick{};
    while (m_fRemainedTime > 0.0f)
    {
        // While paused the loop keeps ticking and redrawing, but the time stands still.
        if (m_bActive && !m_bPaused)
            m_fRemainedTime -= Runtime::Current().GetClock().DeltaTime();
        Show(m_fRemainedTime);
        if (!m_bActive)
            break;
        co_await NextTick{};
    }
    // Run out, or stopped by the server: the clock reads 0.
    SetText(m_textNormalTime, "0");
    SetText(m_textNormalTime_End, "0");
}
} // namespace zorvo
