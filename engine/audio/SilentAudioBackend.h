#pragma once
// Audio without a device: every voice keeps a play head that Advance() moves on by the frame time
// times the pitch, so a clip "ends" after its length exactly as it would on a speaker. Chosen when
// SDL reports no usable audio device or SDL_AUDIODRIVER is "dummy", and by tests.

#include "engine/audio/AudioBackend.h"

#include <vector>

namespace zorvo::audio
{
class SilentAudioBackend final : public AudioBackend
{
public:
    explicit SilentAudioBackend(int voiceCount);

    std::string_view GetName() const override { return "silent"; }
    bool IsSilent() const override { return true; }
    int GetVoiceCount() const override { return static_cast<int>(m_voices.size()); }

    void Play(int voice, ClipPtr clip, bool loop, float volume, float pitch) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetVolume(int voice, float volume) override;
    bool IsActive(int voice) const override;
    double GetPosition(int voice) const override;
    void Advance(double seconds) override;

private:
    struct Voice
    {
        ClipPtr clip; // null when idle
        bool loop = false;
        bool paused = false;
        float volume = 1.0f;   // 0..1, kept only to mirror a device
        float pitch = 1.0f;    // playback-rate factor
        double position = 0.0; // seconds into the clip
    };
    std::vector<Voice> m_voices;
};
} // namespace zorvo::audio
