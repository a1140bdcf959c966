#pragma once
// Scene changes behind a fade, and the way back to the title from anywhere.
//
// LoadLevel(level, duration, color): makes an object "Transition" with this component; the component
// makes the overlay canvas "TransitionCanvas" (m_canvas), which survives scene loads, and the fade
// runs on it: a full-screen picture of color goes from clear to opaque over duration / 2, the level
// replaces every other scene (a single load) at the end of that frame, and the picture clears over
// the next duration / 2; then the canvas goes, with the picture and the "Transition" object under it.
// The fade counts real time, so a paused game (time scale 0) still changes scene. The scenes of the
// app shell change with kFadeSeconds and black.
//
// GoBackToTitle: EVENT_ON_ENTER_LOBBY(false), EVENT_GO_BACK_TO_TITLE, then the title through
// LoadLevel. A game paused at time scale 0 (the rival-left popup) would come back to a frozen title:
// the scale is set to 1 first.
//
// A level without a scene builder is logged and nothing loads; the fade still clears. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderTypes.h"

#include <string>

namespace zorvo
{
class Transition : public Component
{
    ZORVO_CLASS(Transition, Component)

public:
    // looked up by name: keep as written (scene names)
    static constexpr const char* SceneName_Logo = "01.logo";
    static constexpr const char* SceneName_Title = "01.title";
    static constexpr const char* SceneName_Lobby = "02.main new";
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr int kCanvasOrder = 1000; // above every screen and popup

    // The overlay canvas of the fade running now (empty between fades).
    static Handle<SceneObject> m_canvas;
    Handle<SceneObject> m_overlay; // not used

    // The Transition component of the new fade.
    static Transition* LoadLevel(const std::string& level, float duration = kFadeSeconds,
                                 render::Color color = render::Color(0.0f, 0.0f, 0.0f, 1.0f));
    static void GoBackToTitle();

    // Whether a fade is running.
    static bool IsFading() { return static_cast<bool>(m_canvas); }
    // The fade picture's alpha now (0 without a fade).
    static float FadeAlpha();

protected:
    void Awake() override;

private:
    Routine Fade(std::string level, float duration, render::Color color);
};
} // namespace zorvo
