#pragma once
// The player's key-value preferences: typed int, float and string values under string keys, kept in one
// JSON file in the user's config directory ($XDG_CONFIG_HOME, else ~/.config, then the game's folder).
//
// Writes stay in memory until Save(); Save() writes a temporary file next to the real one and renames
// it over, so a crash never leaves half a file. A damaged or truncated file is renamed aside (its
// name gets ".damaged-<n>") with a log line, and the store starts empty: the game runs on defaults.
// Entries of the wrong shape inside an otherwise readable file are skipped one by one.
//
// A key holds one value of one type; writing another type replaces it. Reading with the wrong type
// gives the default, like reading an absent key.
//
// Main thread only. Secrets do not belong here: the file is plain text.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zorvo::platform
{
class PreferencesStore
{
public:
    using Value = std::variant<int, float, std::string>;

    // Folder name of the game under the user's config directory.
    static constexpr std::string_view kAppFolder = "zorvo-bowling";
    static constexpr std::string_view kFileName = "preferences.json";
    // Files larger than this are not read (treated as damaged).
    static constexpr std::uintmax_t kMaxFileBytes = 4u * 1024u * 1024u;

    // The default file: $XDG_CONFIG_HOME/zorvo-bowling/preferences.json when XDG_CONFIG_HOME is an
    // absolute path, else $HOME/.config/zorvo-bowling/preferences.json; nothing when neither is known.
    static std::optional<std::filesystem::path> DefaultFile();

    // A store backed by `file` (loaded at once when it exists). An empty path keeps the store in memory
    // only: Save() then does nothing and reports success. Never throws for file problems.
    explicit PreferencesStore(std::filesystem::path file);
    // Saves pending writes (the "flush at quit"); errors are logged, never thrown.
    ~PreferencesStore();

    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // Reads: the stored value of that type, else `fallback`.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool HasKey(std::string_view key) const;

    // Writes in memory; durable after Save(). A non-finite float is refused (logged, nothing changes):
    // JSON cannot hold it and it would come back as a damaged entry.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file when anything changed since the last load or save. True on success (or when there
    // was nothing to write); false with a log line when the file could not be written.
    bool Save();

    // Re-reads the file, dropping unsaved writes (used by tests and after a reset).
    void Reload();

    const std::filesystem::path& File() const { return file; }
    bool HasUnsavedChanges() const { return dirty; }
    std::size_t Count() const { return values.size(); }

private:
    void Load();
    void SetAside(std::string_view reason);

    std::filesystem::path file;
    std::map<std::string, Value, std::less<>> values;
    bool dirty = false;
};
} // namespace zorvo::platform
