/*
 * Plays one clip at a time with a linear tween whose value is the clip time in seconds. Play and
 * CrossFade both go through StartState, which applies time 0 at once and then starts the tween;
 * each tween step reaches Advance, which writes the pose with Sample and then runs the events just
 * passed. The current clip is held by name and looked up at each use, so replacing it in mid-play
 * changes the tracks at the next sample, while the running tween keeps its old length.
 */
#include "engine/ui/UIAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <glm/common.hpp>

#include <algorithm>

namespace zorvo::ui
{
ZORVO_CLASS_INFO(UIAnimation, )

void UIAnimation::AddClip(AnimationClip clip)
{
    for (AnimationClip& c : m_clips)
        if (c.name == clip.name)
        {
            c = std::move(clip);
            return;
        }
    m_clips.push_back(std::move(clip));
}

// The pointer leads into m_clips: replacing that clip changes what it shows, and adding another
// may leave it dangling.
const AnimationClip* UIAnimation::FindClip(std::string_view name) const
{
    for (const AnimationClip& c : m_clips)
        if (c.name == name)
            return &c;
    return nullptr;
}

bool UIAnimation::Play(std::string_view name, bool restart)
{
    // Only the state's name is compared, so a clip halted by Stop is not resumed here; restart or
    // CrossFade plays it again.
    if (!restart && !m_state.empty() && m_state == name && FindClip(name))
        return true; // already the current state: an animator leaves it running (or resting at its end)
    return StartState(name, 0.0f);
}

bool UIAnimation::CrossFade(std::string_view name, float fadeSeconds)
{
    return StartState(name, std::max(0.0f, fadeSeconds));
}

bool UIAnimation::StartState(std::string_view name, float fadeSeconds)
{
    const AnimationClip* clip = FindClip(name);
    if (!clip)
        return false;
    // Done after the lookup, so an unknown name leaves the running clip untouched.
    m_player.Kill();
    m_fadeFrom.clear();
    m_fadeLength = fadeSeconds;
    // The pose has to be read before Sample(0) overwrites it. Entry i belongs to track i, which is
    // how Sample finds it again.
    if (fadeSeconds > 0.0f)
        for (size_t i = 0; i < clip->tracks.size(); ++i)
            m_fadeFrom.push_back({i, Read(clip->tracks[i])});
    m_state = clip->name;
    // Taken before the events at time 0 run: if one of them starts a clip, m_serial moves on, and
    // this call must not put its own tween over the newer one.
    const uint64_t serial = ++m_serial;
    Sample(0.0f);
    RunEvents(0.0f, 0.0f, true);
    if (serial != m_serial || IsDestroyed())
        return true; // an event at the start played something else
    // The component may be gone before the tween ends, so the callbacks look it up through a
    // handle each time instead of keeping a raw pointer.
    Handle<UIAnimation> self(this);
    // Linear because the value is the clip time itself; easing is applied per track in Sample.
    m_player = tween::Float(
                   0.0f, clip->length, clip->length,
                   [self](float t)
                   {
                       if (UIAnimation* a = self.Get())
                           a->Advance(t);
                   },
                   &GetSceneObject())
                   .SetEase(tween::Ease::Linear)
                   .SetUnscaled(m_unscaled)
                   .SetInternal()
                   .OnComplete(
                       [self]
                       {
                           if (UIAnimation* a = self.Get(); a && a->switchOffWhenDone)
                               a->SetEnabled(false);
                       });
    return true;
}

void UIAnimation::Advance(float time)
{
    // Read first, since Sample overwrites m_time.
    const float previous = m_time;
    Sample(time);
    RunEvents(previous, time, false);
}

void UIAnimation::RunEvents(float from, float to, bool includeFrom)
{
    const AnimationClip* clip = FindClip(m_state);
    if (!clip || clip->events.empty())
        return;
    // Copy: an event may replace the clip or start another one.
    const std::vector<AnimationEvent> events = clip->events;
    for (const AnimationEvent& e : events)
    {
        // The start is left out so that adjoining steps run an event once: with steps 0.1 to 0.2
        // and 0.2 to 0.3, an event at 0.2 belongs to the first. The call at time 0 includes its
        // start, as an event at 0 would otherwise never be due.
        const bool due = includeFrom ? (e.time >= from && e.time <= to) : (e.time > from && e.time <= to);
        if (!due || !e.function)
            continue;
        const uint64_t serial = m_serial;
        e.function();
        // The time check also catches an event that called Sample or Finish without starting a
        // clip. Stop changes neither value, so later events due in the same step still run after
        // it.
        if (IsDestroyed() || serial != m_serial || m_time != to)
            return; // the event moved playback elsewhere
    }
}

void UIAnimation::Finish()
{
    // Asked before Kill ends the tween. A clip that had already ended or been stopped is only
    // posed at its end, without running events.
    const bool playing = m_player.IsActive();
    m_player.Kill();
    const float previous = m_time;
    const float length = GetCurrentStateLength();
    Sample(length);
    if (playing)
        RunEvents(previous, length, false);
}

void UIAnimation::Stop()
{
    m_player.Kill();
}

bool UIAnimation::IsPlaying() const
{
    return m_player.IsActive();
}

float UIAnimation::GetCurrentStateLength() const
{
    const AnimationClip* clip = FindClip(m_state);
    return clip ? clip->length : 0.0f;
}

float UIAnimation::GetNormalizedTime() const
{
    const float length = GetCurrentStateLength();
    // A clip of length 0, or no clip at all, counts as finished and gives 1.
    return length > 0.0f ? std::min(1.0f, m_time / length) : 1.0f;
}

SceneObject* UIAnimation::TrackTarget(const AnimationTrack& track) const
{
    SceneObject& o = GetSceneObject();
    return track.path.empty() ? &o : o.Find(track.path);
}

// Returns the present value in the same layout that Sample writes. Where the target or its graphic
// is missing, the track's own start value stands in.
glm::vec4 UIAnimation::Read(const AnimationTrack& track) const
{
    const SceneObject* o = TrackTarget(track);
    if (!o)
        return track.from;
    const Transform& tr = o->GetTransform();
    switch (track.property)
    {
    case AnimatedProperty::LocalPosition:
        return glm::vec4(tr.GetLocalPosition(), 0.0f);
    case AnimatedProperty::LocalScale:
        return glm::vec4(tr.GetLocalScale(), 0.0f);
    case AnimatedProperty::RotationZ:
        return glm::vec4(tr.GetLocalEulerAngles().z, 0.0f, 0.0f, 0.0f);
    case AnimatedProperty::GroupAlpha:
    {
        const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        // Without a group nothing is dimmed, so the fade starts from 1; Sample adds the group when
        // it first writes the alpha.
        return glm::vec4(g ? g->GetAlpha() : 1.0f, 0.0f, 0.0f, 0.0f);
    }
    case AnimatedProperty::GraphicColor:
    {
        const Graphic* g = o->GetComponent<Graphic>();
        return g ? glm::vec4(g->GetColor()) : track.from;
    }
    case AnimatedProperty::Active:
        return glm::vec4(o->ActiveSelf() ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
    }
    return track.from;
}

void UIAnimation::Sample(float time)
{
    m_time = time;
    const AnimationClip* clip = FindClip(m_state);
    if (!clip)
        return;
    // Share of the new clip against the captured pose: with a fade of 0.2 s, time 0.05 gives 0.25,
    // and from 0.2 on it is 1.
    const float fade = m_fadeLength > 0.0f && time < m_fadeLength ? time / m_fadeLength : 1.0f;
    // Tracks apply in list order, so of two that move the same property the later one wins once it
    // has begun.
    for (size_t i = 0; i < clip->tracks.size(); ++i)
    {
        const AnimationTrack& track = clip->tracks[i];
        if (time < track.start && track.start > 0.0f)
            continue; // a later track leaves the property alone until it begins
        SceneObject* o = TrackTarget(track);
        if (!o)
            continue; // a path that names nothing animates nothing
        // With start 0.1 and duration 0.2, time 0.2 gives 0.5. Past the track's end the cap at 1
        // holds the final value; only the ease's input is capped, so a back ease can still
        // overshoot.
        const float raw = track.duration > 0.0f ? (time - track.start) / track.duration : 1.0f;
        glm::vec4 v = track.from + (track.to - track.from) * tween::Evaluate(track.ease, std::min(raw, 1.0f));
        // The size check covers a clip replaced by one with more tracks after the fade began.
        // Active is not blended, as that would shift the moment it crosses 0.5.
        if (fade < 1.0f && i < m_fadeFrom.size() && track.property != AnimatedProperty::Active)
            v = glm::mix(m_fadeFrom[i].value, v, fade);
        Transform& tr = o->GetTransform();
        switch (track.property)
        {
        case AnimatedProperty::LocalPosition:
            tr.SetLocalPosition(glm::vec3(v));
            break;
        case AnimatedProperty::LocalScale:
            tr.SetLocalScale(glm::vec3(v));
            break;
        case AnimatedProperty::RotationZ:
        {
            glm::vec3 e = tr.GetLocalEulerAngles();
            e.z = v.x;
            tr.SetLocalEulerAngles(e);
            break;
        }
        case AnimatedProperty::GroupAlpha:
        {
            CanvasGroup* g = o->GetComponent<CanvasGroup>();
            if (!g)
                g = o->AddComponent<CanvasGroup>();
            g->SetAlpha(v.x);
            break;
        }
        case AnimatedProperty::GraphicColor:
            if (Graphic* g = o->GetComponent<Graphic>())
                g->SetColor(render::Color(v));
            break;
        case AnimatedProperty::Active:
            if (const bool on = v.x > 0.5f; o->ActiveSelf() != on)
                o->SetActive(on);
            break;
        }
    }
}

void UIAnimation::OnEnable()
{
    // Restart is forced because the state's name survives disabling: without it Play would return
    // early and the tween killed in OnDisable would not be replaced.
    if (!m_defaultClip.empty())
        Play(m_defaultClip, true);
}

void UIAnimation::OnDisable()
{
    m_player.Kill();
}

void AddAppearClips(UIAnimation& animation, float seconds)
{
    AnimationClip appear{"Appear", seconds, {}, {}};
    // OutBack carries the scale a little past 1 before it settles; the linear alpha stays within 0
    // and 1.
    appear.tracks.push_back({AnimatedProperty::LocalScale,
                             glm::vec4(0.8f),
                             glm::vec4(1.0f),
                             0.0f,
                             seconds,
                             tween::Ease::OutBack,
                             {}});
    appear.tracks.push_back({AnimatedProperty::GroupAlpha,
                             glm::vec4(0.0f),
                             glm::vec4(1.0f),
                             0.0f,
                             seconds,
                             tween::Ease::Linear,
                             {}});
    AnimationClip disappear{"DisAppear", seconds, {}, {}};
    // InBack first swells slightly above 1, then shrinks to 0.8.
    disappear.tracks.push_back({AnimatedProperty::LocalScale,
                                glm::vec4(1.0f),
                                glm::vec4(0.8f),
                                0.0f,
                                seconds,
                                tween::Ease::InBack,
                                {}});
    disappear.tracks.push_back({AnimatedProperty::GroupAlpha,
                                glm::vec4(1.0f),
                                glm::vec4(0.0f),
                                0.0f,
                                seconds,
                                tween::Ease::Linear,
                                {}});
    animation.AddClip(std::move(appear));
    animation.AddClip(std::move(disappear));
    // This starts nothing: on a component already enabled, the clip waits for the next enable or a
    // call to Play.
    animation.SetDefaultClip("Appear");
}
} // namespace zorvo::ui
