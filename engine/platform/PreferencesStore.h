#pragma once
// The player's key-value preferences: typed int, float and string values under string keys, kept in one
// JSON file in the user's config directory ($XDG_CONFIG_HOME, else ~/.config, then the game's folder).
//
// Writes stay in memory until saved. Save() writes at once on the calling thread; SaveSoon() asks for
// a save within the store's delay (1 s by default), which a background writer does, so a value written
// every frame costs one file write per delay instead of one fsync per frame. The destructor saves what
// is pending. A save writes a temporary file next to the real one and renames it over, so a crash never
// leaves half a file; temporary files a crashed run left behind are removed when a store opens.
//
// Nothing is lost silently:
//  - a damaged or truncated file, or one that exists but cannot be read, is renamed aside (its name
//    gets ".damaged-<n>") with a log line, and the store starts empty; when it cannot be set aside, the
//    store refuses to save over it (logged);
//  - entries of the wrong shape inside a readable file are skipped one by one, and kept as they were
//    for the next save (unless the key is written or deleted); so are sections this version does not
//    know;
//  - a save whose file would exceed what a load accepts (kMaxFileBytes) is refused with a log line.
//
// A key holds one value of one type; writing another type replaces it. Reading with the wrong type
// gives the default, like reading an absent key.
//
// Main thread for every call; the background writer only saves. Secrets do not belong here: the file
// is plain text.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

#include <nlohmann/json.hpp>

namespace zorvo::platform
{
class PreferencesStore
{
public:
    using Value = std::variant<int, float, std::string>;

    // Folder name of the game under the user's config directory.
    static constexpr std::string_view kAppFolder = "zorvo-bowling";
    static constexpr std::string_view kFileName = "preferences.json";
    // Files larger than this are not read (treated as damaged), and saves that would be larger are
    // refused.
    static constexpr std::uintmax_t kMaxFileBytes = 4u * 1024u * 1024u;
    // How long SaveSoon may wait before the writer saves.
    static constexpr std::chrono::milliseconds kSaveDelay{1000};

    // The default file: $XDG_CONFIG_HOME/zorvo-bowling/preferences.json when XDG_CONFIG_HOME is an
    // absolute path, else $HOME/.config/zorvo-bowling/preferences.json; nothing when neither is known.
    static std::optional<std::filesystem::path> DefaultFile();

    // A store backed by `file` (loaded at once when it exists). An empty path keeps the store in memory
    // only: saves then do nothing and report success. Never throws for file problems.
    explicit PreferencesStore(std::filesystem::path file, std::chrono::milliseconds saveDelay = kSaveDelay);
    // Saves pending writes (the "flush at quit"); errors are logged, never thrown.
    ~PreferencesStore();

    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // Reads: the stored value of that type, else `fallback`.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool HasKey(std::string_view key) const;

    // Writes in memory; durable after a save. A non-finite float is refused (logged, nothing changes):
    // JSON cannot hold it and it would come back as a damaged entry.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    // Every key, kept unreadable entries included; sections this version does not know stay.
    void DeleteAll();

    // Writes the file now when anything changed since the last load or save. True on success (or when
    // there was nothing to write); false with a log line when the file could not or may not be written.
    bool Save();
    // Asks for a save within the delay, off this thread; many requests make one save.
    void SaveSoon();

    // Re-reads the file, dropping unsaved writes (used by tests and after a reset).
    void Reload();

    const std::filesystem::path& File() const { return file; }
    // True from a write until a save that includes it has finished writing.
    bool HasUnsavedChanges() const;
    std::size_t Count() const;

private:
    void Load();
    // Renames the file aside; false when it could not.
    bool SetAside(std::string_view reason);
    void RemoveStaleTemporaryFiles();
    void ForgetUnreadable(std::string_view key);
    void StopWriter();
    void WriterLoop();

    std::filesystem::path file;
    std::chrono::milliseconds saveDelay;
    mutable std::mutex mutex; // guards everything below but the writer's own fields
    std::map<std::string, Value, std::less<>> values;
    nlohmann::json unreadable = nlohmann::json::object(); // section -> entries we could not read
    nlohmann::json unknown = nlohmann::json::object();    // top-level members of a later version
    bool dirty = false;
    bool saving = false;      // a save took the contents and has not finished writing them
    bool saveBlocked = false; // an unreadable file we could not set aside stays untouched

    std::mutex fileMutex; // one save at a time, in the order their contents were taken
    std::condition_variable wake;
    std::optional<std::chrono::steady_clock::time_point> saveDue; // guarded by mutex
    bool stopping = false;                                        // guarded by mutex
    std::thread writer;
};
} // namespace zorvo::platform
