#pragma once
// What the spare and strike challenges' lobby-side canvases share: the rules panel (shown on the first
// visit only), the waiting room and the result panel under one root. The lobby's challenge state makes
// the canvas once and opens it each time it enters; ReleaseCanvas destroys it when the player goes back
// to the channel screen.
//
// One run: waiting room -> entry -> the challenge's load-done event (the panels close, the root hides
// after the waiting room's closing time) -> the game -> the result event (the root with only the
// result panel) -> retry (the waiting room again on this canvas) or exit (the canvas goes). The
// concrete canvases name the events and the first-visit key.
//
// Listens on the bus while enabled (with the concrete class's handlers); its routines stop when it is
// disabled. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string_view>

namespace zorvo
{
class SceneObject;

class EventModeCanvas : public Component
{
    ZORVO_CLASS(EventModeCanvas, Component)

public:
    Handle<SceneObject> m_objRoot, m_objRule, m_objWaitingRoom, m_objResult;

    void ReleaseCanvas();

protected:
    // Shows the root with the waiting room, and the rules too when `firstTimeKey` is still unset (the
    // mark is saved at once).
    void OpenWaitingRoom(std::string_view firstTimeKey);
    // Hides the root after `seconds` of game time.
    void HideRootAfter(float seconds);
    // Shows the root with only the result panel.
    void ShowResult();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine HideRootLater(float seconds);
};
} // namespace zorvo
