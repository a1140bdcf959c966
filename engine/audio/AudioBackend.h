#pragma once
// The device side of audio: a fixed set of voices, each playing at most one clip.
//
// AudioSystem decides which source gets which voice (priorities, stealing); a backend only starts,
// stops and shapes voices. Two implementations: MixerAudioBackend (SDL2_mixer, real sound) and
// SilentAudioBackend (no device; keeps play heads in time so game logic and tests can watch them).
// Voices are numbered 0..GetVoiceCount()-1. Main thread only.

#include "engine/audio/AudioClip.h"

#include <string_view>

namespace zorvo::audio
{
class AudioBackend
{
public:
    virtual ~AudioBackend() = default;

    virtual std::string_view GetName() const = 0;
    // True when nothing reaches a speaker.
    virtual bool IsSilent() const = 0;
    virtual int GetVoiceCount() const = 0;

    // Starts `clip` on `voice` from its beginning, replacing whatever played there. Loop and pitch
    // (playback-rate factor, > 0) hold for this playback; volume is 0..1.
    virtual void Play(int voice, ClipPtr clip, bool loop, float volume, float pitch) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    // True from Play until the clip ends (never, when looping) or Stop; paused voices stay active.
    virtual bool IsActive(int voice) const = 0;
    // Seconds played of the current clip, at its own rate (0 when inactive).
    virtual double GetPosition(int voice) const = 0;

    // Called once per frame with the real (unscaled) frame time in seconds.
    virtual void Advance(double seconds) = 0;
};
} // namespace zorvo::audio
