#pragma once
// The game's audio: one backend (device or silent), the clip cache, and the voices handed to sources.
//
// Made once by the app (or a test fixture) before any AudioSource, destroyed after the frame loop.
// While it exists it is AudioSystem::Current(), which AudioSource attaches to. If it goes first, the
// sources it knew fall silent safely (they keep their settings, report not playing).
//
// Backend choice (AudioOptions::Backend::Auto): silent when SDL_AUDIODRIVER is "dummy" (what tests
// and CI set) or when the device cannot be opened, else SDL2_mixer. Both behave the same to callers:
// a clip plays for its length divided by its pitch, loops until stopped, and a source of higher
// priority (a smaller number, 0 first, 256 last) takes the voice of a lower one when all are busy.
//
// Clips are found by resource path ("090.Sound/040.Effect/SELECT"): the path (or the path plus ".wav")
// under each asset root in turn, through the game's one safe resolver (platform::Assets::FindIn): only
// paths of plain names, and never a file that a link takes outside the roots. A missing or refused
// clip logs one warning per path (the name made printable) and gives null.
// Main thread only.

#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zorvo::audio
{
class AudioBackend;
class AudioSource;

struct AudioOptions
{
    enum class Backend
    {
        Auto,
        Silent,
        Device, // SDL2_mixer; falls back to silent with a log line when no device opens
    };
    Backend backend = Backend::Auto;
    int voiceCount = 32;                           // simultaneous sounds
    std::vector<std::filesystem::path> assetRoots; // searched in order; empty: the game's asset roots
};

class AudioSystem
{
public:
    explicit AudioSystem(AudioOptions options = {});
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The live system, or nullptr. Only one may exist at a time.
    static AudioSystem* Current();

    bool IsSilent() const;
    std::string_view GetBackendName() const;
    int GetVoiceCount() const;
    // Voices sounding now (paused ones included).
    int GetActiveVoiceCount() const;

    // --- clips
    void SetAssetRoots(std::vector<std::filesystem::path> roots);
    const std::vector<std::filesystem::path>& GetAssetRoots() const { return m_assetRoots; }
    // The file a resource path names, when it exists and the path is acceptable.
    std::optional<std::filesystem::path> ResolveClipPath(std::string_view resourcePath) const;
    // The clip, from the cache or loaded now; nullptr (logged once per path) when it is not there.
    // The cache holds clips weakly: a clip nobody keeps is read again next time.
    ClipPtr LoadClip(std::string_view resourcePath);

    // Once per frame with the real (unscaled) frame time in seconds: moves silent play heads on and
    // frees voices whose clips have ended.
    void Update(double unscaledSeconds);

private:
    friend class AudioSource;
    void Attach(AudioSource* source);
    void Detach(AudioSource* source);
    // A voice for `source`: its own, a free one, or one taken from a lower-priority source; -1 if none.
    int AcquireVoice(AudioSource* source);
    void ReleaseVoice(int voice);
    AudioBackend& Backend() { return *m_backend; }
    const AudioBackend& Backend() const { return *m_backend; }
    bool OwnsVoice(const AudioSource* source, int voice) const;

    std::unique_ptr<AudioBackend> m_backend;
    std::vector<AudioSource*> m_voiceOwners; // per voice, the source that last started it, or null
    std::set<AudioSource*> m_sources;        // every attached source, to detach them on shutdown
    std::vector<std::filesystem::path> m_assetRoots;
    std::map<std::string, std::weak_ptr<const AudioClip>, std::less<>> m_clips;
    std::set<std::string, std::less<>> m_reportedMissing; // paths already warned about
};
} // namespace zorvo::audio
