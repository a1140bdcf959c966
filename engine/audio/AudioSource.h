#pragma once
// One playing sound's settings and state: clip, loop, volume, pitch, priority; play, stop, pause.
//
// A source belongs to whoever made it (the sound players keep one each) and attaches itself to
// AudioSystem::Current() when made. With no audio system it still keeps its settings but never plays.
// Not copyable or movable: the system knows it by address.
//
// Volume and pause act at once. Loop and pitch are read when Play() starts the clip; changing them
// during a playback takes effect with the next Play(). Setting a different clip stops the source.
// Play() always starts from the beginning, also on a paused or playing source. Main thread only.

#include "engine/audio/AudioClip.h"

namespace zorvo::audio
{
class AudioSystem;

class AudioSource
{
public:
    static constexpr int kDefaultPriority = 128;
    static constexpr int kLowestPriority = 256; // 0 is the most important
    static constexpr float kMinPitch = 0.05f;
    static constexpr float kMaxPitch = 4.0f;

    AudioSource();
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    void SetClip(ClipPtr clip);
    const ClipPtr& GetClip() const { return m_clip; }
    void SetLoop(bool loop) { m_loop = loop; }
    bool GetLoop() const { return m_loop; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    float GetVolume() const { return m_volume; }
    // Playback-rate factor (2 is an octave up and half as long), clamped to kMinPitch..kMaxPitch.
    void SetPitch(float pitch);
    float GetPitch() const { return m_pitch; }
    // Clamped to 0..kLowestPriority.
    void SetPriority(int priority);
    int GetPriority() const { return m_priority; }

    // Starts the clip from the beginning; nothing without a clip or an audio system, or when every
    // voice is busy with sources of equal or higher priority.
    void Play();
    void Stop();
    void Pause();
    void UnPause();

    // True while the clip sounds: started, not ended, not stopped, not paused, voice not taken.
    bool IsPlaying() const;
    bool IsPaused() const;
    // Seconds into the clip (0 when not started).
    double GetTime() const;

private:
    friend class AudioSystem;
    bool HasVoice() const;

    AudioSystem* m_system = nullptr; // null when made without one or after it shut down
    int m_voice = -1;                // voice of the current playback, -1 for none
    ClipPtr m_clip;
    bool m_loop = false;
    bool m_paused = false;
    float m_volume = 1.0f; // 0..1
    float m_pitch = 1.0f;  // playback-rate factor
    int m_priority = kDefaultPriority;
};
} // namespace zorvo::audio
