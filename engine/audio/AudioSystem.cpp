/*
 * Links sources, voices and clips to a single backend. A source attaches itself when made, asks
 * AcquireVoice for a voice when played, and loses it through Stop, Update, Detach or a more
 * important source. m_voiceOwners and each source's m_voice describe the same link from both ends,
 * so ReleaseVoice clears them together. LoadClip works beside this, sharing clips that are still
 * in use and reading the others from disk.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/platform/Assets.h"

#include <cassert>
#include <cstdlib>
#include <system_error>

namespace zorvo::audio
{
namespace
{
AudioSystem* g_current = nullptr;

bool DriverIsDummy()
{
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver && std::string_view(driver) == "dummy";
}

// A Device request that fails to open ends in the silent backend too, so the caller gets a backend
// either way.
std::unique_ptr<AudioBackend> MakeBackend(const AudioOptions& options)
{
    const bool wantDevice = options.backend == AudioOptions::Backend::Device ||
                            (options.backend == AudioOptions::Backend::Auto && !DriverIsDummy());
    if (wantDevice)
    {
        std::string error;
        if (auto mixer = MixerAudioBackend::Open(options.voiceCount, &error))
            return mixer;
        log::Info("audio: no device ({}), playing silently", error);
    }
    return std::make_unique<SilentAudioBackend>(options.voiceCount);
}

} // namespace

// The backend must be built first, because the owner table is sized by the voice count it reports.
AudioSystem::AudioSystem(AudioOptions options)
    : m_backend(MakeBackend(options)),
      m_voiceOwners(static_cast<size_t>(m_backend->GetVoiceCount()), nullptr),
      m_assetRoots(std::move(options.assetRoots))
{
    assert(!g_current && "one AudioSystem at a time");
    if (m_assetRoots.empty())
        m_assetRoots = platform::Assets::Roots();
    g_current = this;
    log::Info("audio: {} backend, {} voices", m_backend->GetName(), m_backend->GetVoiceCount());
}

AudioSystem::~AudioSystem()
{
    // Sources may outlive the system. With m_system null, their later calls and destructors no
    // longer reach it.
    for (AudioSource* source : m_sources)
    {
        source->m_system = nullptr;
        source->m_voice = -1;
    }
    m_backend.reset();
    if (g_current == this)
        g_current = nullptr;
}

AudioSystem* AudioSystem::Current()
{
    return g_current;
}

bool AudioSystem::IsSilent() const
{
    return m_backend->IsSilent();
}
std::string_view AudioSystem::GetBackendName() const
{
    return m_backend->GetName();
}
int AudioSystem::GetVoiceCount() const
{
    return m_backend->GetVoiceCount();
}

int AudioSystem::GetActiveVoiceCount() const
{
    int count = 0;
    for (int v = 0; v < m_backend->GetVoiceCount(); ++v)
        count += m_backend->IsActive(v) ? 1 : 0;
    return count;
}

void AudioSystem::SetAssetRoots(std::vector<std::filesystem::path> roots)
{
    m_assetRoots = std::move(roots);
    // Cached clips belong to the old roots. Sources that hold one keep it, but the next LoadClip
    // searches the new roots, and a path still missing there is warned about again.
    m_clips.clear();
    m_reportedMissing.clear();
}

std::optional<std::filesystem::path> AudioSystem::ResolveClipPath(std::string_view resourcePath) const
{
    // The one safe resolver of the game: plain names only, and never a link out of the roots.
    return platform::Assets::FindIn(m_assetRoots, resourcePath, {".wav"});
}

ClipPtr AudioSystem::LoadClip(std::string_view resourcePath)
{
    // An entry can remain after its clip was freed; lock() then gives null and the file is read
    // again.
    if (const auto it = m_clips.find(resourcePath); it != m_clips.end())
        if (ClipPtr clip = it->second.lock())
            return clip;

    const auto file = ResolveClipPath(resourcePath);
    // This text is used when no file was resolved; if LoadWav fails, it replaces the text with its
    // own reason.
    std::string error = platform::Assets::IsSafeRelativePath(resourcePath)
                            ? "no such clip inside the assets"
                            : "refused, not a plain resource path";
    ClipPtr clip = file ? AudioClip::LoadWav(*file, std::string(resourcePath), &error) : nullptr;
    if (!clip)
    {
        // The name may come from outside (a stage's music): only its printable form reaches the log.
        if (m_reportedMissing.emplace(resourcePath).second)
            log::Warn("audio: clip \"{}\" not loaded: {}", platform::Assets::Printable(resourcePath), error);
        return nullptr;
    }
    // Overwrites an expired entry for the same path, which a plain insert would leave in place.
    m_clips.insert_or_assign(std::string(resourcePath), clip);
    return clip;
}

void AudioSystem::Update(double unscaledSeconds)
{
    // Play heads move before the check, so a clip that ends in this frame gives up its voice in
    // the same call.
    m_backend->Advance(unscaledSeconds);
    for (size_t v = 0; v < m_voiceOwners.size(); ++v)
        if (m_voiceOwners[v] && !m_backend->IsActive(static_cast<int>(v)))
            ReleaseVoice(static_cast<int>(v));
}

void AudioSystem::Attach(AudioSource* source)
{
    m_sources.insert(source);
}

void AudioSystem::Detach(AudioSource* source)
{
    // The owner table holds raw pointers, so the voice must be cleared before the source is gone.
    if (source->m_voice >= 0 && OwnsVoice(source, source->m_voice))
    {
        m_backend->Stop(source->m_voice);
        ReleaseVoice(source->m_voice);
    }
    m_sources.erase(source);
}

bool AudioSystem::OwnsVoice(const AudioSource* source, int voice) const
{
    return voice >= 0 && static_cast<size_t>(voice) < m_voiceOwners.size() && m_voiceOwners[voice] == source;
}

void AudioSystem::ReleaseVoice(int voice)
{
    if (AudioSource* owner = m_voiceOwners[static_cast<size_t>(voice)])
        owner->m_voice = -1;
    m_voiceOwners[static_cast<size_t>(voice)] = nullptr;
}

int AudioSystem::AcquireVoice(AudioSource* source)
{
    if (OwnsVoice(source, source->m_voice))
        return source->m_voice;

    // An unowned or finished voice wins at once, even if a victim was already noted. Otherwise the
    // largest priority number above the newcomer's is chosen, the first one on a tie. With a
    // newcomer at 100 and owners at 128, 200, 90 and 200, voice 1 is taken. Owners of equal
    // priority are not displaced.
    int victim = -1;
    for (int v = 0; v < m_backend->GetVoiceCount(); ++v)
    {
        const AudioSource* owner = m_voiceOwners[static_cast<size_t>(v)];
        if (!owner || !m_backend->IsActive(v))
        {
            victim = v;
            break;
        }
        // The least important voice that is less important than the newcomer.
        const AudioSource* current = victim >= 0 ? m_voiceOwners[static_cast<size_t>(victim)] : nullptr;
        if (owner->m_priority > source->m_priority && (!current || owner->m_priority > current->m_priority))
            victim = v;
    }
    if (victim < 0)
        return -1;
    // An owner is still recorded here if the voice was taken from a playing source, or if its clip
    // ended since the last Update. Either way that source must forget the voice before the new
    // owner is entered.
    if (m_voiceOwners[static_cast<size_t>(victim)])
    {
        m_backend->Stop(victim);
        ReleaseVoice(victim);
    }
    m_voiceOwners[static_cast<size_t>(victim)] = source;
    return victim;
}
} // namespace zorvo::audio
