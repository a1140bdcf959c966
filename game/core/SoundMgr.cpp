/*
 * Turns a clip name into sound on one audio source. PlaySound fetches the clip through the cache,
 * sets loop flag and volume, then either stops the source or leaves the start to a routine.
 * Starting and fading have separate routine handles, so a new request replaces only the earlier
 * one of its own kind.
 */
#include "game/core/SoundMgr.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/LogMgr.h"
#include "game/core/PrefsMgr.h"

#include <algorithm>

namespace zorvo
{
ZORVO_CLASS_INFO(SoundMgr)

namespace
{
// Clip names may come from server tables (the stages' music): only a plain file name is looked up.
bool IsPlainName(std::string_view name)
{
    // The name is appended to a folder: "Roll" passes, "../Roll" is refused for its slash and a
    // bare ".." by the explicit test.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos;
}
} // namespace

void SoundMgr::Awake()
{
    m_audioSource.SetPriority(kPriority);
}

void SoundMgr::OnDestroy()
{
    m_dicAudioClip.clear();
}

audio::ClipPtr SoundMgr::GetClip(std::string_view clipName)
{
    if (const auto it = m_dicAudioClip.find(clipName); it != m_dicAudioClip.end())
        return it->second;
    if (!IsPlainName(clipName))
    {
        LogMgr::Instance().LogWarningFormat("sound: '{}' is not a clip name", clipName);
        return nullptr;
    }
    audio::AudioSystem* audio = audio::AudioSystem::Current();
    audio::ClipPtr clip = audio ? audio->LoadClip(m_strPathSoundClip + std::string(clipName)) : nullptr;
    // A failed load is not cached, so the next request for that name tries again.
    if (clip)
        m_dicAudioClip.emplace(std::string(clipName), clip);
    return clip;
}

void SoundMgr::SetClipAndVolume(std::string_view clipName, bool bLoop, float volume)
{
    m_audioSource.SetClip(GetClip(clipName));
    m_audioSource.SetLoop(bLoop);
    m_audioSource.SetVolume(volume);
}

void SoundMgr::PlaySound(std::string_view clipName, bool bLoop)
{
    PrefsMgr& prefs = PrefsMgr::Instance();
    SetClipAndVolume(clipName, bLoop, prefs.GetVolumnFX());
    // An absent switch counts as on, and any stored value other than 1 as off.
    if (prefs.GetInt(PrefsMgr::strVolumnFXOn, 1) != 1)
    {
        m_audioSource.Stop();
        return;
    }
    RestartPlayRoutine();
}

void SoundMgr::StopSound()
{
    m_audioSource.Stop();
}

void SoundMgr::UnLoadClip(std::string_view key)
{
    if (const auto it = m_dicAudioClip.find(key); it != m_dicAudioClip.end())
        m_dicAudioClip.erase(it);
}

void SoundMgr::RestartPlayRoutine()
{
    StopRoutine(m_playRoutine);
    m_playRoutine = StartRoutine(PlayRoutine());
}

void SoundMgr::StartVolumeFade(float fTargetVolumn)
{
    StopRoutine(m_fadeRoutine);
    m_fadeRoutine = StartRoutine(VolumeFadeRoutine(fTargetVolumn));
}

Routine SoundMgr::PlayRoutine()
{
    m_audioSource.Stop();
    co_await NextTick{};
    m_audioSource.Play();
}

Routine SoundMgr::VolumeFadeRoutine(float fTargetVolumn)
{
    // Read once, so a fade that replaces another carries on from the volume reached. From 1.0 to
    // 0.0, after 0.25 s t is 0.25 and the volume 0.75.
    const float start = m_audioSource.GetVolume();
    float elapsed = 0.0f;
    while (true)
    {
        elapsed += Time::DeltaTime();
        if (elapsed >= kVolumeFadeSeconds)
            break;
        const float t = std::clamp(elapsed / kVolumeFadeSeconds, 0.0f, 1.0f);
        m_audioSource.SetVolume(start + (fTargetVolumn - start) * t);
        co_await NextTick{};
    }
    // The loop ends before t reaches 1, so the exact target is set here.
    m_audioSource.SetVolume(fTargetVolumn);
}
} // namespace zorvo
