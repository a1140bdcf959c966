#pragma once
// Real sound through SDL2_mixer: one mixer channel per voice. Opening initialises SDL's audio
// subsystem and the mixer device; destroying closes them again (SDL counts subsystem users, so
// other owners of SDL are unaffected).
//
// Clips are converted to the device format when they start; pitch is done by that conversion
// (the clip is resampled as if recorded at rate x pitch), so a voice's pitch is fixed per playback.

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace zorvo::audio
{
class MixerAudioBackend final : public AudioBackend
{
public:
    // Opens the default device. Returns nullptr and fills `error` when there is none.
    static std::unique_ptr<MixerAudioBackend> Open(int voiceCount, std::string* error);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    std::string_view GetName() const override { return "sdl2_mixer"; }
    bool IsSilent() const override { return false; }
    int GetVoiceCount() const override { return static_cast<int>(m_voices.size()); }

    void Play(int voice, ClipPtr clip, bool loop, float volume, float pitch) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetVolume(int voice, float volume) override;
    bool IsActive(int voice) const override;
    double GetPosition(int voice) const override;
    void Advance(double seconds) override;

private:
    struct ChunkDeleter
    {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct Voice
    {
        std::vector<unsigned char> pcm;                 // device-format samples the chunk points into
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk; // must go before `pcm` is released
        double clipLength = 0.0;                        // seconds at pitch 1
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
        double position = 0.0; // estimated from frame times, seconds
    };

    MixerAudioBackend(int frequency, unsigned short format, int channels, int voiceCount);
    void Release(Voice& voice, int index);

    int m_frequency;         // device frames per second
    unsigned short m_format; // SDL audio format of the device
    int m_channels;          // device channel count
    std::vector<Voice> m_voices;
};
} // namespace zorvo::audio
