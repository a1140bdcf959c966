/*
 * Imitates playback by keeping a clip and a play head per voice. A voice is active as long as it
 * holds a clip, and a clip that runs out is dropped only in Advance, so without those calls no
 * sound ends by itself.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <cassert>
#include <cmath>

namespace zorvo::audio
{
SilentAudioBackend::SilentAudioBackend(int voiceCount) : m_voices(static_cast<size_t>(voiceCount))
{
    assert(voiceCount > 0);
}

void SilentAudioBackend::Play(int voice, ClipPtr clip, bool loop, float volume, float pitch)
{
    Voice& v = m_voices.at(static_cast<size_t>(voice));
    // Values follow the member order; paused false and position 0.0 make a reused voice start
    // afresh.
    v = Voice{std::move(clip), loop, false, volume, pitch, 0.0};
}

void SilentAudioBackend::Stop(int voice)
{
    m_voices.at(static_cast<size_t>(voice)) = Voice{};
}

void SilentAudioBackend::SetPaused(int voice, bool paused)
{
    m_voices.at(static_cast<size_t>(voice)).paused = paused;
}

void SilentAudioBackend::SetVolume(int voice, float volume)
{
    m_voices.at(static_cast<size_t>(voice)).volume = volume;
}

bool SilentAudioBackend::IsActive(int voice) const
{
    return m_voices.at(static_cast<size_t>(voice)).clip != nullptr;
}

double SilentAudioBackend::GetPosition(int voice) const
{
    return m_voices.at(static_cast<size_t>(voice)).position;
}

void SilentAudioBackend::Advance(double seconds)
{
    for (Voice& v : m_voices)
    {
        if (!v.clip || v.paused)
            continue;
        v.position += seconds * v.pitch;
        const double length = v.clip->GetLength();
        if (v.position < length)
            continue;
        // A 2 s loop that reaches 2.5 continues at 0.5. An empty clip has length 0 and ends here
        // even when looping, which keeps fmod from a zero divisor.
        if (v.loop && length > 0.0)
            v.position = std::fmod(v.position, length);
        else
            v = Voice{};
    }
}
} // namespace zorvo::audio
