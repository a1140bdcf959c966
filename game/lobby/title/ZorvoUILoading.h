#pragma once
// The lobby's loading screen, switched on by the lobby while a game scene loads.
//
// Each time it is shown the bar starts at 0 and creeps on its own (a tenth of the bar per second, for
// five seconds: to half) so that a slow load still moves. EVENT_LOADING_PROGRESS(p) raises the bar to
// p when p is above it (the bar never falls back), while the percentage follows p itself (100 above
// 0.99). EVENT_LOADING_PROGRESS_FULL fills the bar within 0.2 s and switches the screen off 0.3 s
// after the event. Percentages are whole numbers, halves to the even one. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace zorvo
{
namespace ui
{
class Image;
class Slider;
class Text;
} // namespace ui

class ZorvoUILoading : public Component
{
    ZORVO_CLASS(ZorvoUILoading, Component)

public:
    static constexpr float kCreepPerSecond = 0.1f, kCreepSeconds = 5.0f;
    static constexpr float kFillPerSecond = 5.0f, kHideSeconds = 0.3f;

    Handle<ui::Image> imageProgress;   // filled horizontally; optional
    Handle<ui::Slider> sliderProgress; // optional
    Handle<ui::Text> textProgress;     // "<percent>%"

    // The bar's value now (the fill image's, else the slider's).
    float GetBar() const;
    // A fraction as the whole percentage shown, halves to even.
    static int Percent(float fraction);

    // looked up by name: keep as written
    void EVENT_LOADING_PROGRESS(float inProgress);
    void EVENT_LOADING_PROGRESS_FULL();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SetBar(float value);
    void SetText(int percent);
    // Raises the bar to value when it is above it, and the text with it.
    void Raise(float value);
    void StopBoth();
    Routine Creep();
    Routine Fill();
    RoutineHandle m_creep, m_fill;
};
} // namespace zorvo
