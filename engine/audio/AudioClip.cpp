/*
 * Makes clips out of sample vectors or WAV files. LoadWav has SDL parse the file, copies the
 * samples unchanged when they are already native signed 16-bit, and otherwise converts the format
 * while keeping rate and channel count. Both ways end in the constructor, which trims the data to
 * whole frames. A failed load returns nullptr, with the reason in `error` if the caller passed
 * one.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cassert>
#include <cstring>

namespace zorvo::audio
{
namespace
{
// Frees SDL's buffer on whichever return path LoadWav takes; null after a failed load is fine for
// SDL_FreeWAV.
struct WavBuffer
{
    Uint8* data = nullptr;
    ~WavBuffer() { SDL_FreeWAV(data); }
};
} // namespace

// Seven samples in stereo are cut to six, which is three frames.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : m_name(std::move(name)), m_sampleRate(sampleRate), m_channels(channels), m_samples(std::move(samples))
{
    assert(sampleRate > 0 && channels > 0);
    // A trailing partial frame cannot be played; drop it so the frame count stays exact.
    m_samples.resize(m_samples.size() - m_samples.size() % static_cast<size_t>(m_channels));
}

std::shared_ptr<const AudioClip> AudioClip::LoadWav(const std::filesystem::path& file, std::string name,
                                                    std::string* error)
{
    SDL_AudioSpec spec{};
    WavBuffer wav;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &spec, &wav.data, &length))
    {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    if (spec.channels == 0 || spec.freq <= 0)
    {
        if (error)
            *error = "no channels or no sample rate";
        return nullptr;
    }

    std::vector<int16_t> samples;
    if (spec.format == AUDIO_S16SYS)
    {
        samples.resize(length / sizeof(int16_t));
        std::memcpy(samples.data(), wav.data, samples.size() * sizeof(int16_t));
    }
    else
    {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels,
                              spec.freq) < 0)
        {
            if (error)
                *error = SDL_GetError();
            return nullptr;
        }
        // SDL_ConvertAudio works in place, so the buffer needs room for the largest intermediate
        // stage, not just the input.
        std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
        std::memcpy(work.data(), wav.data, length);
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) < 0)
        {
            if (error)
                *error = SDL_GetError();
            return nullptr;
        }
        // len_cvt counts bytes after conversion: 1000 bytes of 8-bit mono become 2000 bytes, hence
        // 1000 samples.
        samples.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(int16_t));
        std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
    }
    return std::make_shared<const AudioClip>(std::move(name), spec.freq, spec.channels, std::move(samples));
}
} // namespace zorvo::audio
