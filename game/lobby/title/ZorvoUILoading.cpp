/*
 * Drives one loading bar from a timed creep, from reported progress and from a final fill.
 * OnEnable resets the bar and starts Creep; the full event stops the running routines before it
 * starts Fill, which ends by switching the object off. The current value lives in the widget
 * itself and is read back through GetBar.
 */
#include "game/lobby/title/ZorvoUILoading.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/WyEventListener.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zorvo
{
// Handlers found by name: keep as written.
ZORVO_CLASS_INFO(ZorvoUILoading,
                 ZORVO_HANDLER(EVENT_LOADING_PROGRESS) ZORVO_HANDLER(EVENT_LOADING_PROGRESS_FULL))

namespace
{
float DeltaTime()
{
    return static_cast<float>(Runtime::Current().GetClock().DeltaTime());
}
} // namespace

int ZorvoUILoading::Percent(float fraction)
{
    // Clamping would let a NaN through, and converting that to int is undefined. For the rounding,
    // 0.125 is 12.5 percent and shows 12.
    if (!std::isfinite(fraction))
        return 0;
    return static_cast<int>(std::nearbyint(std::clamp(fraction, 0.0f, 1.0f) * 100.0f));
}

void ZorvoUILoading::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void ZorvoUILoading::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

float ZorvoUILoading::GetBar() const
{
    if (const ui::Image* image = imageProgress.Get())
        return image->GetFillAmount();
    if (const ui::Slider* slider = sliderProgress.Get())
        return slider->GetValue();
    // With neither widget set the bar reads 0, so Raise still updates the text for positive
    // values.
    return 0.0f;
}

void ZorvoUILoading::SetBar(float value)
{
    if (ui::Image* image = imageProgress.Get())
        image->SetFillAmount(value);
    if (ui::Slider* slider = sliderProgress.Get())
        slider->SetValue(value, false);
}

void ZorvoUILoading::SetText(int percent)
{
    if (ui::Text* t = textProgress.Get())
        t->SetText(std::to_string(percent) + "%");
}

void ZorvoUILoading::Raise(float value)
{
    if (value > GetBar())
    {
        SetBar(value);
        SetText(Percent(value));
    }
}

void ZorvoUILoading::StopBoth()
{
    for (RoutineHandle* h : {&m_creep, &m_fill})
    {
        if (h->IsValid())
            StopRoutine(*h);
        *h = {};
    }
}

void ZorvoUILoading::OnEnable()
{
    // Written directly because Raise never lowers the bar.
    SetBar(0.0f);
    SetText(0);
    StopBoth();
    m_creep = StartRoutine(Creep(), "Creep");
}

Routine ZorvoUILoading::Creep()
{
    for (float elapsed = 0.0f; elapsed < kCreepSeconds;)
    {
        co_await NextTick{};
        elapsed += DeltaTime();
        // The cap holds the last step at exactly half when a tick overshoots the five seconds.
        Raise(std::min(elapsed, kCreepSeconds) * kCreepPerSecond);
    }
}

void ZorvoUILoading::EVENT_LOADING_PROGRESS(float inProgress)
{
    if (!std::isfinite(inProgress))
        return;
    if (inProgress > GetBar())
        SetBar(std::min(inProgress, 1.0f));
    // The text is set even when the bar stays: with the bar at 0.4, a report of 0.2 shows 20%.
    SetText(inProgress > 0.99f ? 100 : Percent(inProgress));
}

void ZorvoUILoading::EVENT_LOADING_PROGRESS_FULL()
{
    StopBoth();
    if (GetSceneObject().ActiveInHierarchy())
        m_fill = StartRoutine(Fill(), "Fill");
}

Routine ZorvoUILoading::Fill()
{
    for (float elapsed = 0.0f;;)
    {
        co_await NextTick{};
        elapsed += DeltaTime();
        // A bar already at 0.5 stands still for the first 0.1 s, until the fill passes it.
        Raise(std::clamp(elapsed * kFillPerSecond, 0.0f, 1.0f));
        if (elapsed >= kHideSeconds)
            break;
    }
    GetSceneObject().SetActive(false);
}
} // namespace zorvo
