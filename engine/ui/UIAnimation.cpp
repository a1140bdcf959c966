#include "engine/ui/UIAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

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

const AnimationClip* UIAnimation::FindClip(std::string_view name) const
{
    for (const AnimationClip& c : m_clips)
        if (c.name == name)
            return &c;
    return nullptr;
}

bool UIAnimation::Play(std::string_view name)
{
    const AnimationClip* clip = FindClip(name);
    if (!clip)
        return false;
    m_player.Kill();
    m_state = clip->name;
    Sample(0.0f);
    Handle<UIAnimation> self(this);
    m_player = tween::Float(
                   0.0f, clip->length, clip->length,
                   [self](float t)
                   {
                       if (UIAnimation* a = self.Get())
                           a->Sample(t);
                   },
                   &GetSceneObject())
                   .SetEase(tween::Ease::Linear)
                   .SetUnscaled(m_unscaled);
    return true;
}

void UIAnimation::Finish()
{
    m_player.Kill();
    Sample(GetCurrentStateLength());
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
    return length > 0.0f ? std::min(1.0f, m_time / length) : 1.0f;
}

void UIAnimation::Sample(float time)
{
    m_time = time;
    const AnimationClip* clip = FindClip(m_state);
    if (!clip)
        return;
    SceneObject& o = GetSceneObject();
    Transform& tr = o.GetTransform();
    for (const AnimationTrack& track : clip->tracks)
    {
        if (time < track.start && track.start > 0.0f)
            continue; // a later track leaves the property alone until it begins
        const float raw = track.duration > 0.0f ? (time - track.start) / track.duration : 1.0f;
        const glm::vec3 v = track.from + (track.to - track.from) * tween::Evaluate(track.ease, raw);
        switch (track.property)
        {
        case AnimatedProperty::LocalPosition:
            tr.SetLocalPosition(v);
            break;
        case AnimatedProperty::LocalScale:
            tr.SetLocalScale(v);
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
            CanvasGroup* g = o.GetComponent<CanvasGroup>();
            if (!g)
                g = o.AddComponent<CanvasGroup>();
            g->SetAlpha(v.x);
            break;
        }
        }
    }
}

void UIAnimation::OnEnable()
{
    if (!m_defaultClip.empty())
        Play(m_defaultClip);
}

void UIAnimation::OnDisable()
{
    m_player.Kill();
}

void AddAppearClips(UIAnimation& animation, float seconds)
{
    AnimationClip appear{"Appear", seconds, {}};
    appear.tracks.push_back({AnimatedProperty::LocalScale, glm::vec3(0.8f), glm::vec3(1.0f), 0.0f, seconds,
                             tween::Ease::OutBack});
    appear.tracks.push_back(
        {AnimatedProperty::GroupAlpha, glm::vec3(0.0f), glm::vec3(1.0f), 0.0f, seconds, tween::Ease::Linear});
    AnimationClip disappear{"DisAppear", seconds, {}};
    disappear.tracks.push_back(
        {AnimatedProperty::LocalScale, glm::vec3(1.0f), glm::vec3(0.8f), 0.0f, seconds, tween::Ease::InBack});
    disappear.tracks.push_back(
        {AnimatedProperty::GroupAlpha, glm::vec3(1.0f), glm::vec3(0.0f), 0.0f, seconds, tween::Ease::Linear});
    animation.AddClip(std::move(appear));
    animation.AddClip(std::move(disappear));
    animation.SetDefaultClip("Appear");
}
} // namespace zorvo::ui
