/*
 * Plays clips on SDL2_mixer channels, where the voice index is also the channel number. Play
 * converts the whole clip to the device format up front and wraps the bytes in a chunk that the
 * mixer reads while sounding. The mixer ends channels on its own, so Advance must run regularly to
 * free finished voices and to move the estimated positions. Teardown order matters throughout:
 * halt the channel, free the chunk, then drop the bytes.
 */
#include "engine/audio/MixerAudioBackend.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zorvo::audio
{
namespace
{
constexpr int kDeviceFrequency = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kDeviceChunkFrames = 1024; // about 23 ms of latency

// Maps 0..1 to the mixer's 0..128, so 0.5 gives 64.
int MixVolume(float volume)
{
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

void MixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const
{
    Mix_FreeChunk(chunk);
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(int voiceCount, std::string* error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kDeviceFrequency, AUDIO_S16SYS, kDeviceChannels, kDeviceChunkFrames) != 0)
    {
        if (error)
            *error = Mix_GetError();
        // Undoes the init above, keeping SDL's count of subsystem users balanced when the mixer
        // fails to open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The opened device may differ from the request, so conversions aim at the values reported
    // here.
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(voiceCount);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(frequency, format, channels, voiceCount));
}

MixerAudioBackend::MixerAudioBackend(int frequency, unsigned short format, int channels, int voiceCount)
    : m_frequency(frequency), m_format(format), m_channels(channels),
      m_voices(static_cast<size_t>(voiceCount))
{
}

MixerAudioBackend::~MixerAudioBackend()
{
    // -1 halts all channels. They must be quiet before their samples go, and the chunks are freed
    // while the mixer is still open.
    Mix_HaltChannel(-1);
    m_voices.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The chunk is reset by hand because assigning Voice{} replaces `pcm` first, while the old chunk
// would still point into it.
void MixerAudioBackend::Release(Voice& voice, int index)
{
    Mix_HaltChannel(index);
    voice.chunk.reset();
    voice = Voice{};
}

void MixerAudioBackend::Play(int voice, ClipPtr clip, bool loop, float volume, float pitch)
{
    Voice& v = m_voices.at(static_cast<size_t>(voice));
    Release(v, voice);
    if (!clip || clip->GetFrameCount() == 0)
        return;

    // Resampling from rate x pitch to the device rate plays the clip that much faster or slower.
    const int sourceRate = std::max(1, static_cast<int>(std::lround(clip->GetSampleRate() * pitch)));
    // With a 44100 Hz device, a 22050 Hz clip at pitch 2 is declared as 44100 Hz: its frames pass
    // one for one and it lasts half as long.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->GetChannels()), sourceRate, m_format,
                          static_cast<Uint8>(m_channels), m_frequency) < 0)
    {
        log::Warn("audio: cannot convert clip '{}': {}", clip->GetName(), SDL_GetError());
        return;
    }
    const size_t bytes = clip->GetSamples().size() * sizeof(int16_t);
    v.pcm.resize(bytes * static_cast<size_t>(cvt.len_mult));
    std::memcpy(v.pcm.data(), clip->GetSamples().data(), bytes);
    cvt.buf = v.pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) < 0)
    {
        log::Warn("audio: cannot convert clip '{}': {}", clip->GetName(), SDL_GetError());
        v = Voice{};
        return;
    }
    // Trim before taking the pointer: the chunk does not copy the bytes, so `pcm` must not be
    // resized while the chunk exists.
    v.pcm.resize(static_cast<size_t>(cvt.len_cvt));
    v.chunk.reset(Mix_QuickLoad_RAW(v.pcm.data(), static_cast<Uint32>(v.pcm.size())));
    if (!v.chunk)
    {
        log::Warn("audio: cannot make a chunk for '{}': {}", clip->GetName(), Mix_GetError());
        v = Voice{};
        return;
    }
    v.clipLength = clip->GetLength();
    v.pitch = pitch;
    v.loop = loop;
    // A channel keeps the volume of its last sound, so set it before starting.
    Mix_Volume(voice, MixVolume(volume));
    // The last argument counts repeats: -1 loops forever, 0 plays once.
    if (Mix_PlayChannel(voice, v.chunk.get(), loop ? -1 : 0) < 0)
    {
        log::Warn("audio: cannot play '{}': {}", clip->GetName(), Mix_GetError());
        Release(v, voice);
    }
}

void MixerAudioBackend::Stop(int voice)
{
    Release(m_voices.at(static_cast<size_t>(voice)), voice);
}

void MixerAudioBackend::SetPaused(int voice, bool paused)
{
    Voice& v = m_voices.at(static_cast<size_t>(voice));
    if (!v.chunk)
        return;
    v.paused = paused;
    if (paused)
        Mix_Pause(voice);
    else
        Mix_Resume(voice);
}

void MixerAudioBackend::SetVolume(int voice, float volume)
{
    Mix_Volume(voice, MixVolume(volume));
}

bool MixerAudioBackend::IsActive(int voice) const
{
    // Mix_Playing also counts paused channels, so a paused source keeps its voice.
    return m_voices.at(static_cast<size_t>(voice)).chunk != nullptr && Mix_Playing(voice) != 0;
}

double MixerAudioBackend::GetPosition(int voice) const
{
    return IsActive(voice) ? m_voices.at(static_cast<size_t>(voice)).position : 0.0;
}

void MixerAudioBackend::Advance(double seconds)
{
    for (size_t i = 0; i < m_voices.size(); ++i)
    {
        Voice& v = m_voices[i];
        if (!v.chunk)
            continue;
        const int index = static_cast<int>(i);
        if (Mix_Playing(index) == 0)
        {
            Release(v, index);
            continue;
        }
        if (v.paused)
            continue;
        // Position is in clip seconds: a 0.02 s frame at pitch 2 adds 0.04. In a 3 s loop, 3.25
        // wraps to 0.25.
        v.position += seconds * v.pitch;
        if (v.loop && v.clipLength > 0.0)
            v.position = std::fmod(v.position, v.clipLength);
    }
}
} // namespace zorvo::audio
