/*
 * Changes scene under a full-screen picture that fades in and out. LoadLevel creates a component
 * whose Awake makes the overlay canvas; the Fade routine then draws on that canvas, loads the
 * scene while the picture is opaque and finally removes the canvas. The static m_canvas ties them
 * together: it refers to the newest fade's canvas, and IsFading and FadeAlpha read it.
 */
#include "game/shell/Transition.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "game/core/LogMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/ScreenKit.h"

#include <algorithm>

namespace zorvo
{
ZORVO_CLASS_INFO(Transition)

Handle<SceneObject> Transition::m_canvas;

namespace
{
ui::Image* FadePicture()
{
    // The child name must match the one Fade gives its picture; otherwise FadeAlpha reports 0
    // during a fade.
    SceneObject* canvas = Transition::m_canvas.Get();
    SceneObject* picture = canvas ? canvas->FindChild("Fade") : nullptr;
    return picture ? picture->GetComponent<ui::Image>() : nullptr;
}
} // namespace

Transition* Transition::LoadLevel(const std::string& level, float duration, render::Color color)
{
    SceneObject* object = SceneObject::Create("Transition");
    // Awake must have set m_canvas before the fade starts, because Fade ends at once without a
    // canvas.
    auto* transition = object->AddComponent<Transition>();
    transition->StartRoutine(transition->Fade(level, duration, color), "Fade");
    if (SceneObject* canvas = m_canvas.Get())
    {
        object->SetParent(canvas, false);
        object->SetAsLastSibling();
    }
    return transition;
}

void Transition::GoBackToTitle()
{
    Runtime::Current().GetClock().SetTimeScale(1.0f);
    // Both events go out before LoadLevel, while the old scene is still there to hear them; the
    // load itself waits for the fade to black.
    WyEventListener::Broadcast("EVENT_ON_ENTER_LOBBY", {false});
    WyEventListener::Broadcast("EVENT_GO_BACK_TO_TITLE");
    LoadLevel(SceneName_Title, kFadeSeconds, render::Color(0.0f, 0.0f, 0.0f, 1.0f));
}

float Transition::FadeAlpha()
{
    const ui::Image* picture = FadePicture();
    return picture ? picture->GetColor().a : 0.0f;
}

void Transition::Awake()
{
    // A fade started while another runs takes over the screen: the older canvas goes with its fade.
    if (SceneObject* older = m_canvas.Get())
        SceneObject::Destroy(older);
    SceneObject* canvas = SceneObject::Create("TransitionCanvas");
    canvas->AddComponent<ui::CanvasScaler>();
    canvas->AddComponent<ui::Canvas>()->SetSortingOrder(kCanvasOrder);
    // The single load in Fade would otherwise take the canvas away, and the second half still
    // draws on it.
    Runtime::Current().KeepAcrossLoads(*canvas);
    m_canvas = canvas;
}

// The level name is taken by value because the routine outlives the LoadLevel call and the string
// its reference points to.
Routine Transition::Fade(std::string level, float duration, render::Color color)
{
    SceneObject* canvas = m_canvas.Get();
    if (!canvas)
        co_return;
    SceneObject* pictureObject = kit::Widget(*canvas, "Fade", kit::Place::Fill());
    pictureObject->SetAsFirstSibling();
    auto* picture = pictureObject->AddComponent<ui::Image>();
    // The caller's alpha is ignored: the picture runs from 0 to 1 whatever the color carries.
    color.a = 0.0f;
    picture->SetColor(color);

    // The default 0.5 s gives 0.25 s each way, so at 0.1 s alpha is 0.4 going in and 0.6 going
    // out. A zero or negative duration gives 0: both loops are skipped and alphaAt never divides
    // by zero.
    const float half = std::max(duration * 0.5f, 0.0f);
    const auto alphaAt = [half](float t) { return half > 0.0f ? std::clamp(t / half, 0.0f, 1.0f) : 1.0f; };
    Clock& clock = Runtime::Current().GetClock();
    // Real time: a paused game must still be able to leave its scene.
    float timer = 0.0f;
    while (timer < half)
    {
        timer += clock.UnscaledDeltaTime();
        picture->SetAlpha(alphaAt(timer));
        // The step that completes the fade does not wait again, so full opacity is set in the same
        // frame.
        if (timer < half)
            co_await NextTick{};
    }
    picture->SetAlpha(1.0f);
    co_await WaitEndOfFrame{};

    if (!Runtime::Current().HasSceneBuilder(level))
        log::Error("scene change: no scene named '{}'", level);
    else
    {
        LogMgr::Instance().LogFormat("Transition: loading {}", level);
        Runtime::Current().LoadScene(level, LoadSceneMode::Single);
    }

    timer = 0.0f;
    co_await NextTick{};
    while (timer < half)
    {
        timer += clock.UnscaledDeltaTime();
        picture->SetAlpha(1.0f - alphaAt(timer));
        if (timer < half)
            co_await NextTick{};
    }
    picture->SetAlpha(0.0f);
    co_await WaitEndOfFrame{};
    // A newer fade may have put its own canvas in m_canvas, which must not be cleared. Destroying
    // the canvas comes last because this component sits under it.
    if (m_canvas.Get() == canvas)
        m_canvas = Handle<SceneObject>();
    SceneObject::Destroy(canvas);
}
} // namespace zorvo
