#pragma once
// Base of the game's sound players: a component with one audio source that loads its clips by name
// from one resource folder, caches them, and plays them at the stored volume when the stored switch
// allows. The music, interface and alley-ambience players (BGMSoundMgr, EffectSoundMgr,
// EnvironmentSoundMgr) and the lane's ball and pin players derive from it.
//
// Every sound starts one frame after the call: PlaySound stops the source and the play routine starts
// it at the next tick, so a second call within the same frame replaces the first one's sound.
//
// The source belongs to the component (made with it, so an AudioSystem must exist first; without
// one the players keep working and stay silent). Main thread only.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

#include <map>
#include <string>
#include <string_view>

namespace zorvo
{
class SoundMgr : public Component
{
    ZORVO_CLASS(SoundMgr, Component)

public:
    static constexpr int kPriority = 128;
    static constexpr float kVolumeFadeSeconds = 1.0f; // every volume fade takes this long

    // Sets the clip (cached, or loaded from the folder + name; none when the file is missing), the
    // loop flag and the stored effects volume; then, with the effects switch on, restarts the play
    // routine, and with it off stops the source.
    virtual void PlaySound(std::string_view clipName, bool bLoop);
    void StopSound();
    // Forgets a cached clip (it is freed once no source plays it).
    void UnLoadClip(std::string_view key);

    audio::AudioSource& GetAudioSource() { return m_audioSource; }
    const audio::AudioSource& GetAudioSource() const { return m_audioSource; }
    const std::string& GetPathSoundClip() const { return m_strPathSoundClip; }
    size_t GetCachedClipCount() const { return m_dicAudioClip.size(); }

protected:
    // Set-up: the source's priority; subclasses set their folder and priority after calling it.
    void Awake() override;
    // Clean-up: the cache is emptied.
    void OnDestroy() override;

    // Clip, loop flag and volume in one go; a name that is not a plain file name gives no clip.
    void SetClipAndVolume(std::string_view clipName, bool bLoop, float volume);
    audio::ClipPtr GetClip(std::string_view clipName);
    // Stops the source now and plays it at the next tick, replacing a pending start.
    void RestartPlayRoutine();
    // Fades the source's volume linearly to the target over kVolumeFadeSeconds of game time,
    // replacing a running fade.
    void StartVolumeFade(float fTargetVolumn);

    std::string m_strPathSoundClip; // resource folder, "" until a subclass sets it
    std::map<std::string, audio::ClipPtr, std::less<>> m_dicAudioClip; // clips loaded so far, by name
    audio::AudioSource m_audioSource;                                  // the player's one source

private:
    Routine PlayRoutine();
    Routine VolumeFadeRoutine(float fTargetVolumn);

    RoutineHandle m_playRoutine;
    RoutineHandle m_fadeRoutine;
};
} // namespace zorvo
