#pragma once
// The chat panel of a 1-vs-1 match: a panel that slides in over the lane's side when the open button
// is pressed and slides back when the close button is pressed, a roll starts (EVENT_CLOSE_CHAT_BOX,
// raised by the lane master) or a message has just been sent. Its buttons (ZorvoUIPlayChatButton,
// ZorvoUIPlayChatButtonText) raise the message; the network session sends it; received messages
// show on the player cards. The HUD shows the panel's object only in PvP and death matches.
//
// The slide is the panel's position tween: positionActive and positionDeactive are its "to" and
// "from" when the panel is created. A slide takes constTweenDuration; the buttons change state
// kButtonDelay after it began (the close button takes presses once the panel is in, the open
// button comes back once it is out). Game time. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <glm/vec3.hpp>

namespace zorvo
{
class SceneObject;
namespace tween
{
class TweenPosition;
}
namespace ui
{
class Button;
}

class ZorvoUIPlayChat : public Component
{
    ZORVO_CLASS(ZorvoUIPlayChat, Component)

public:
    static constexpr float constTweenDuration = 0.25f; // s
    static constexpr float kButtonDelay = 0.275f;      // s from the start of a slide

    Handle<SceneObject> rootChat; // the sliding panel
    Handle<ui::Button> buttonChatOpen, buttonChatClose;
    Handle<tween::TweenPosition> tweenPosition; // on rootChat
    glm::vec3 positionActive{0.0f}, positionDeactive{0.0f};

    void Open();
    void Close();
    // Open or on the way in (the panel shown and not sliding out).
    bool IsOpen() const { return m_bOpen; }

    void EVENT_CLOSE_CHAT_BOX();

protected:
    void Awake() override;
    // The resource manager learns the emoticons' pictures when it has none (the cards show the
    // received ones through it).
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Slide(const glm::vec3& to);
    Routine EndofActivate();
    Routine EndofDeactivate();
    bool m_bOpen = false;
};
} // namespace zorvo
