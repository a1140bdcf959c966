/*
 * Holds the settings of one sound and turns play, stop and pause into backend calls on a voice
 * lent by the AudioSystem. The system can take that voice away between calls, when the clip ends
 * or a more important source needs it, so ownership is checked again before the voice is used.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace zorvo::audio
{
AudioSource::AudioSource() : m_system(AudioSystem::Current())
{
    if (m_system)
        m_system->Attach(this);
}

AudioSource::~AudioSource()
{
    if (m_system)
        m_system->Detach(this);
}

bool AudioSource::HasVoice() const
{
    return m_system && m_system->OwnsVoice(this, m_voice);
}

void AudioSource::SetClip(ClipPtr clip)
{
    if (clip != m_clip)
        Stop();
    m_clip = std::move(clip);
}

void AudioSource::SetVolume(float volume)
{
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    if (HasVoice())
        m_system->Backend().SetVolume(m_voice, m_volume);
}

void AudioSource::SetPitch(float pitch)
{
    m_pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
}

void AudioSource::SetPriority(int priority)
{
    m_priority = std::clamp(priority, 0, kLowestPriority);
}

void AudioSource::Play()
{
    m_paused = false;
    if (!m_system || !m_clip)
        return;
    // If the source still owns a voice it gets the same one back, and the backend's Play restarts
    // it.
    const int voice = m_system->AcquireVoice(this);
    if (voice < 0)
    {
        log::Debug("audio: every voice busy, '{}' not played", m_clip->GetName());
        return;
    }
    m_voice = voice;
    m_system->Backend().Play(voice, m_clip, m_loop, m_volume, m_pitch);
}

void AudioSource::Stop()
{
    m_paused = false;
    if (!HasVoice())
        return;
    // The backend goes first: ReleaseVoice sets m_voice to -1, and the index would be lost.
    m_system->Backend().Stop(m_voice);
    m_system->ReleaseVoice(m_voice);
}

void AudioSource::Pause()
{
    if (!IsPlaying())
        return;
    m_paused = true;
    m_system->Backend().SetPaused(m_voice, true);
}

void AudioSource::UnPause()
{
    // The flag can outlive the voice, for instance when another source took it during the pause;
    // then there is nothing to resume.
    if (!m_paused)
        return;
    m_paused = false;
    if (HasVoice())
        m_system->Backend().SetPaused(m_voice, false);
}

bool AudioSource::IsPlaying() const
{
    return !m_paused && HasVoice() && m_system->Backend().IsActive(m_voice);
}

bool AudioSource::IsPaused() const
{
    return m_paused && HasVoice();
}

double AudioSource::GetTime() const
{
    return HasVoice() ? m_system->Backend().GetPosition(m_voice) : 0.0;
}
} // namespace zorvo::audio
