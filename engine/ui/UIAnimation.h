#pragma once
// Named animation clips of a widget, such as "Appear" and "DisAppear" of popups and panels.
//
// A clip has a name, a length in seconds, tracks and timed events. Each track moves one property
// of the animated object or of an object below it (named by a path of child names, "Panel/Title")
// from one value to another over part of the clip with an ease: local position, local scale,
// rotation about z, the alpha of its canvas group (added when missing), the colour of its first
// graphic, or whether it is active. An event calls its function once when playback reaches its
// time.
//
// Play(name) makes the clip the current state and plays it once from its start, unless that clip
// is already the current state (then nothing changes, as animators do; restart forces it). The
// state and its length can be read right after the call. CrossFade blends from the pose the
// objects have now into the new clip over a given time. After the end the state stays current at
// its last values until another clip plays; with switchOffWhenDone the component then disables
// itself (the pose stays). The default clip plays each time the component is enabled; disabling it
// stops playback where it is. Playback is an internal tween: stopping the object's tweens from game
// code does not stop it. Times are game time unless unscaled is set. Main thread only.

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace zorvo::ui
{
enum class AnimatedProperty
{
    LocalPosition, // x, y, z
    LocalScale,    // x, y, z
    RotationZ,     // degrees, in x of the values
    GroupAlpha,    // canvas group alpha, in x of the values
    GraphicColor,  // r, g, b, a of the first graphic
    Active,        // x above 0.5: active (never eased; the object is switched when the value flips)
};

struct AnimationTrack
{
    AnimatedProperty property = AnimatedProperty::LocalScale;
    glm::vec4 from{0.0f};
    glm::vec4 to{1.0f};
    float start = 0.0f;    // seconds into the clip
    float duration = 0.0f; // seconds; 0: jumps at start
    tween::Ease ease = tween::Ease::OutQuad;
    std::string path; // child names below the animated object joined by '/'; empty: the object itself
};

struct AnimationEvent
{
    float time = 0.0f; // seconds into the clip; events at the end run when the clip ends
    std::function<void()> function;
};

struct AnimationClip
{
    std::string name;
    float length = 0.0f; // seconds
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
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
    bool switchOffWhenDone = false; // disable the component when a clip has played to its end

    // Plays the clip from its start; a clip that is already the current state is left as it is
    // unless restart. False (state unchanged) when there is no such clip.
    bool Play(std::string_view name, bool restart = false);
    // Plays the clip from its start, blending from the present pose over fadeSeconds.
    bool CrossFade(std::string_view name, float fadeSeconds);
    // Jumps the current clip to its end (its remaining events run).
    void Finish();
    // Stops playback where it is (the state stays).
    void Stop();
    bool IsPlaying() const;
    // The current state ("" before any clip played) and its length in seconds.
    const std::string& GetCurrentStateName() const { return m_state; }
    float GetCurrentStateLength() const;
    bool IsInState(std::string_view name) const { return m_state == name; }
    // Seconds into the current clip and that as a fraction of its length.
    float GetTime() const { return m_time; }
    float GetNormalizedTime() const;

    // Applies the current clip at time seconds (no events).
    void Sample(float time);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct FadeStart
    {
        size_t track;
        glm::vec4 value;
    };
    bool StartState(std::string_view name, float fadeSeconds);
    void Advance(float time);
    void RunEvents(float from, float to, bool includeFrom);
    SceneObject* TrackTarget(const AnimationTrack& track) const;
    glm::vec4 Read(const AnimationTrack& track) const;

    std::vector<AnimationClip> m_clips;
    std::string m_defaultClip;
    std::string m_state;
    float m_time = 0.0f;
    bool m_unscaled = false;
    uint64_t m_serial = 0; // counts clip starts, so events notice when they started another
    float m_fadeLength = 0.0f;
    std::vector<FadeStart> m_fadeFrom; // the pose when a cross-fade began, per track of the clip
    tween::TweenHandle m_player;
};

// The usual pair for popups: "Appear" scales 0.8 -> 1 and fades 0 -> 1 in `seconds` with a back
// ease; "DisAppear" does the reverse. Appear is the default clip.
void AddAppearClips(UIAnimation& animation, float seconds = 0.25f);
} // namespace zorvo::ui
