/*
 * Shares one audio source between requested clips, the tension loop and a routine that replays the
 * DEFAULT recording. A one-shot clip starts a second routine that waits for its length and then
 * restarts the ambience; a looped clip starts none and lasts until something stops or replaces it.
 * The bus handlers switch the tension loop and silence the player on idle and some seconds after
 * the end of a game.
 */
#include "game/core/EnvironmentSoundMgr.h"

#include "engine/platform/GameRandom.h"

#include "game/core/ManagerInstance.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"

namespace zorvo
{
ZORVO_CLASS_INFO(EnvironmentSoundMgr, ZORVO_HANDLER(EVENT_GOTO_IDLE) ZORVO_HANDLER(EVENT_GM_STATE_ENTER)
                                          ZORVO_HANDLER(EVENT_LAST_FRAME_TREMORS))

Handle<EnvironmentSoundMgr> EnvironmentSoundMgr::instance;

namespace
{
std::function<bool()>& TrainingGameQuery()
{
    // Held outside the component, so the query can be set before a player exists and still serves
    // the next one.
    static std::function<bool()> query;
    return query;
}
} // namespace

EnvironmentSoundMgr& EnvironmentSoundMgr::Instance()
{
    return ManagerInstance(instance, "EnvironmentSoundMgr", ManagerLife::ActiveSceneOnly);
}

void EnvironmentSoundMgr::SetTrainingGameQuery(std::function<bool()> query)
{
    TrainingGameQuery() = std::move(query);
}

void EnvironmentSoundMgr::Awake()
{
    SoundMgr::Awake();
    m_strPathSoundClip = kFolder;
    m_audioSource.SetPriority(kPriority);
    instance = this;
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void EnvironmentSoundMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
    SoundMgr::OnDestroy();
}

bool EnvironmentSoundMgr::EffectsOn() const
{
    return PrefsMgr::Instance().GetInt(PrefsMgr::strVolumnFXOn, 1) == 1;
}

float EnvironmentSoundMgr::RandomRange(float lo, float hi)
{
    // With 12 and 15, a random value of 0.5 gives 13.5.
    return lo + (hi - lo) * platform::GameRandom::Value01();
}

void EnvironmentSoundMgr::PlaySound(eSOUND_ENVIRONMENT eEnvironmentSound, bool bLoop)
{
    PlaySound(EnumName(eEnvironmentSound), bLoop);
}

void EnvironmentSoundMgr::PlaySound(std::string_view clipName, bool bLoop)
{
    // Ends the ambience, a pending return and a pending end-of-game stop, so none of them acts on
    // the new clip. It has to come before the play routine is started below, or it would stop that
    // too.
    StopAllRoutines();
    SetClipAndVolume(clipName, bLoop, PrefsMgr::Instance().GetVolumnFX());
    if (!EffectsOn())
    {
        m_audioSource.Stop();
        return;
    }
    RestartPlayRoutine();
    if (!bLoop)
    {
        const audio::ClipPtr& clip = m_audioSource.GetClip();
        StopRoutine(m_returnRoutine);
        // Without a clip the wait is 0 seconds, so the ambience loop still comes back.
        m_returnRoutine = StartRoutine(ReturnRoutine(clip ? static_cast<float>(clip->GetLength()) : 0.0f));
    }
}

void EnvironmentSoundMgr::ReturnToDefaultSound()
{
    m_audioSource.Stop();
    // The loop begins with a wait, so 5 to 10 s pass before the next recording.
    RestartAmbienceLoop();
}

void EnvironmentSoundMgr::PlayDefaultSoundImmediate()
{
    if (!EffectsOn())
    {
        m_audioSource.Stop();
        return;
    }
    m_audioSource.SetClip(GetClip(EnumName(eSOUND_ENVIRONMENT::DEFAULT)));
    // Once: after the tension loop the source would otherwise still be set to loop.
    m_audioSource.SetLoop(false);
    RestartPlayRoutine();
    RestartAmbienceLoop();
}

void EnvironmentSoundMgr::EVENT_GOTO_IDLE()
{
    // Routines end first, so that no ambience or pending return starts a sound after the stop.
    StopAllRoutines();
    m_audioSource.Stop();
}

void EnvironmentSoundMgr::EVENT_GM_STATE_ENTER(int inState)
{
    const auto& isTraining = TrainingGameQuery();
    if (inState != kLaneStateEndGame || (isTraining && isTraining()))
        return;
    // A repeated state event restarts the wait instead of adding a second one.
    StopRoutine(m_endRoutine);
    m_endRoutine = StartRoutine(EndOfGameRoutine());
}

void EnvironmentSoundMgr::EVENT_LAST_FRAME_TREMORS(bool bTremors)
{
    if (bTremors)
    {
        m_audioSource.SetPriority(kPriorityTremors);
        PlaySound(eSOUND_ENVIRONMENT::TREMORS, true);
    }
    else
    {
        m_audioSource.SetPriority(kPriority);
        ReturnToDefaultSound();
    }
}

void EnvironmentSoundMgr::RestartAmbienceLoop()
{
    StopRoutine(m_ambienceRoutine);
    m_ambienceRoutine = StartRoutine(AmbienceRoutine());
}

Routine EnvironmentSoundMgr::AmbienceRoutine()
{
    // One clock times both the fade and the next recording. With a first wait of 8 s, a recording
    // begun by PlayDefaultSoundImmediate is faded from 6.3 s on.
    float elapsed = 0.0f;
    float next = RandomRange(5.0f, 10.0f);
    bool faded = false;
    while (true)
    {
        elapsed += Time::DeltaTime();
        if (elapsed > next)
        {
            elapsed = 0.0f;
            faded = false;
            next = RandomRange(12.0f, 15.0f);
            m_audioSource.SetClip(GetClip(EnumName(eSOUND_ENVIRONMENT::DEFAULT)));
            m_audioSource.SetLoop(false);
            // Set again for each recording, because the fade before it was heading for 0.
            m_audioSource.SetVolume(kAmbienceVolumeShare * PrefsMgr::Instance().GetVolumnFX());
            RestartPlayRoutine();
        }
        // Recordings fade out early so the next one starts from quiet.
        if (elapsed > kAmbienceFadeAt && !faded)
        {
            faded = true;
            StartVolumeFade(0.0f);
        }
        co_await NextTick{};
    }
}

Routine EnvironmentSoundMgr::ReturnRoutine(float fSeconds)
{
    co_await WaitSeconds{fSeconds};
    ReturnToDefaultSound();
}

Routine EnvironmentSoundMgr::EndOfGameRoutine()
{
    co_await WaitSeconds{kEndOfGameSeconds};
    StopAllRoutines();
    m_audioSource.Stop();
}
} // namespace zorvo
