#pragma once
// A decoded sound: signed 16-bit PCM, interleaved, at the rate and channel count it was stored in.
//
// Clips are immutable once made and shared between the clip cache, the sound players' own caches
// and every source that plays them (std::shared_ptr<const AudioClip>); the last owner frees it.
// The backends convert to the device format when a clip starts, so a clip never depends on which
// backend (or whether any) is running. Any thread may read a clip; only the main thread makes one.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zorvo::audio
{
class AudioClip
{
public:
    // `samples` holds frames x channels values. A rate of 0 or a channel count of 0 is a programmer error.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

    // Reads a WAV file (any PCM or float format SDL understands; converted to 16-bit). Returns nullptr
    // and fills `error` when the file is missing or unreadable. Does not need an audio device.
    static std::shared_ptr<const AudioClip> LoadWav(const std::filesystem::path& file, std::string name,
                                                    std::string* error = nullptr);

    // The resource path it was loaded under (or the name given by its maker).
    const std::string& GetName() const { return m_name; }
    int GetSampleRate() const { return m_sampleRate; }
    int GetChannels() const { return m_channels; }
    int64_t GetFrameCount() const { return static_cast<int64_t>(m_samples.size()) / m_channels; }
    // Seconds at pitch 1.
    double GetLength() const { return static_cast<double>(GetFrameCount()) / m_sampleRate; }
    const std::vector<int16_t>& GetSamples() const { return m_samples; }

private:
    std::string m_name;
    int m_sampleRate; // frames per second
    int m_channels;   // 1 mono, 2 stereo
    std::vector<int16_t> m_samples;
};

using ClipPtr = std::shared_ptr<const AudioClip>;
} // namespace zorvo::audio
