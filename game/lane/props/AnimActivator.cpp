/*
 * Plays a clip on another object's animation player when the ball enters the trigger, then returns
 * it to the default clip. Start finds the player, adds the given clips and settles how long the
 * triggered one lasts; OnTriggerEnter uses those results and starts the routine that waits and
 * switches back.
 */
#include "game/lane/props/AnimActivator.h"

#include "engine/core/SceneObject.h"

namespace zorvo
{
ZORVO_CLASS_INFO(AnimActivator)

std::string AnimActivator::TriggerName() const
{
    return m_clipByTrigger ? m_clipByTrigger->name : m_strAnimByTrigger;
}

std::string AnimActivator::DefaultName() const
{
    return m_clipDefault ? m_clipDefault->name : m_strAnimDefault;
}

void AnimActivator::Start()
{
    SceneObject* target = m_objAnimTarget.Get();
    if (target == nullptr)
        return;
    if (!anim)
        anim = target->GetComponentInChildren<ui::UIAnimation>(true);
    ui::UIAnimation* player = anim.Get();
    if (player == nullptr)
        return;
    if (m_clipDefault)
        player->AddClip(*m_clipDefault);
    if (m_clipByTrigger)
    {
        player->AddClip(*m_clipByTrigger);
        // A duration under 0.01 s counts as unset and becomes the clip's length.
        if (m_fDurationOfTriggeredAnim < 0.01f)
            m_fDurationOfTriggeredAnim = m_clipByTrigger->length;
    }
    // A named clip the player knows sets the duration even over a value from the scene.
    if (!m_strAnimByTrigger.empty())
        if (const ui::AnimationClip* clip = player->FindClip(m_strAnimByTrigger))
            m_fDurationOfTriggeredAnim = clip->length;
}

void AnimActivator::OnTriggerEnter(Collider& other)
{
    ui::UIAnimation* player = anim.Get();
    if (other.GetSceneObject().GetLayer() != kBallLayer || !m_objAnimTarget || player == nullptr)
        return;
    const std::string name = TriggerName();
    if (name.empty())
        return;
    // Stopped first so that the clip starts over instead of fading into itself.
    if (player->IsInState(name) && player->IsPlaying())
    {
        player->Stop();
        player->CrossFade(name, kPlayerDefaultFade);
    }
    else
        player->CrossFade(name, m_fBlendLength);
    // Without this, the wait of an earlier pass would cut the new play short.
    StopRoutine(m_returnRoutine);
    m_returnRoutine = StartRoutine(RoutineReturnToDefault(), "RoutineReturnToDefault");
}

Routine AnimActivator::RoutineReturnToDefault()
{
    co_await WaitSeconds{m_fDurationOfTriggeredAnim};
    ui::UIAnimation* player = anim.Get();
    const std::string name = DefaultName();
    if (player == nullptr || name.empty())
        co_return;
    if (m_bUseBlending)
        player->CrossFade(name, m_fBlendLength);
    else
    {
        player->Stop();
        player->Play(name, true);
    }
}
} // namespace zorvo
