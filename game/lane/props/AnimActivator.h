#pragma once
// A lane prop that plays an animation when the ball passes: the ball (a collider on layer 9)
// entering this object's trigger cross-fades the target's animation player to the triggered clip,
// and after m_fDurationOfTriggeredAnim seconds it goes back to the default clip (cross-faded when
// m_bUseBlending, else at once). A second pass restarts the wait.
//
// Clips are given as clips (added to the player at start and played by their names) or as names
// of clips the player already holds; a clip wins over a name. A missing target, player or clip
// makes it do nothing. Scene values, set before the object starts. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UIAnimation.h"

#include <optional>
#include <string>

namespace zorvo
{
class AnimActivator : public Component, public PhysicsReceiver
{
    ZORVO_CLASS(AnimActivator, Component)

public:
    static constexpr int kBallLayer = 9;
    static constexpr float kPlayerDefaultFade = 0.3f; // s: the player's own cross-fade

    Handle<SceneObject> m_objAnimTarget; // whose animation player is driven
    Handle<ui::UIAnimation> anim;        // unset: the first player on the target or below it
    std::optional<ui::AnimationClip> m_clipDefault;
    std::optional<ui::AnimationClip> m_clipByTrigger;
    std::string m_strAnimDefault;            // used when m_clipDefault is empty
    std::string m_strAnimByTrigger;          // used when m_clipByTrigger is empty
    float m_fDurationOfTriggeredAnim = 0.0f; // s
    bool m_bUseBlending = true;
    float m_fBlendLength = 0.2f; // s

    void OnTriggerEnter(Collider& other) override;

protected:
    void Start() override;

private:
    // The triggered and the default clip's names as the player knows them; "" for none.
    std::string TriggerName() const;
    std::string DefaultName() const;
    Routine RoutineReturnToDefault();

    RoutineHandle m_returnRoutine;
};
} // namespace zorvo
