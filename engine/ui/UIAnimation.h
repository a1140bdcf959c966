#pragma once
// Named animation clips of a widget, such as "Appear" and "DisAppear" of popups and panels.
//
// A clip has a name, a length in seconds and tracks; each track moves one property of the
// widget's object (local position, local scale, rotation about z, or alpha of its canvas group,
// added when missing) from one value to another over part of the clip with an ease. Play(name)
// makes the clip the current state and plays it once from its start, driven by a tween on the
// object; after the end the state stays current, at its last values, until another clip plays.
// The default clip plays each time the component is enabled; disabling it stops playback where it
// is. Times are game time unless unscaled is set. Main thread only.

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace zorvo::ui
{
enum class AnimatedProperty
{
    LocalPosition,
    LocalScale,
    RotationZ,  // degrees, in x of the values
    GroupAlpha, // canvas group alpha, in x of the values
};

struct AnimationTrack
{
    AnimatedProperty property = AnimatedProperty::LocalScale;
    glm::vec3 from{0.0f};
    glm::vec3 to{1.0f};
    float start = 0.0f;    // seconds into the clip
    float duration = 0.0f; // seconds; 0: jumps at start
    tween::Ease ease = tween::Ease::OutQuad;
};

struct AnimationClip
{
    std::string name;
    float length = 0.0f; // seconds
    std::vector<AnimationTrack> tracks;
};

class UIAnimation : public Component
{
    ZORVO_CLASS(UIAnimation, Component)
public:
    // Adds or replaces a clip of that name.
    void AddClip(AnimationClip clip);
    const AnimationClip* FindClip(std::string_view name) const;
    // The clip played on enable; empty: none.
    void SetDefaultClip(std::string name) { m_defaultClip = std::move(name); }
    void SetUnscaled(bool on) { m_unscaled = on; }

    // Plays the clip from its start; false (state unchanged) when there is no such clip.
    bool Play(std::string_view name);
    // Jumps the current clip to its end.
    void Finish();
    bool IsPlaying() const;
    // The current state ("" before any clip played) and its length in seconds.
    const std::string& GetCurrentStateName() const { return m_state; }
    float GetCurrentStateLength() const;
    bool IsInState(std::string_view name) const { return m_state == name; }
    // Seconds into the current clip and that as a fraction of its length.
    float GetTime() const { return m_time; }
    float GetNormalizedTime() const;

    // Applies the current clip at time seconds.
    void Sample(float time);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<AnimationClip> m_clips;
    std::string m_defaultClip;
    std::string m_state;
    float m_time = 0.0f;
    bool m_unscaled = false;
    tween::TweenHandle m_player;
};

// The usual pair for popups: "Appear" scales 0.8 -> 1 and fades 0 -> 1 in `seconds` with a back
// ease; "DisAppear" does the reverse. Appear is the default clip.
void AddAppearClips(UIAnimation& animation, float seconds = 0.25f);
} // namespace zorvo::ui
