#pragma once
// A random value of this installation kept in one file of the user's state directory
// ($XDG_STATE_HOME, else ~/.local/state, then the game's folder), readable by the user alone (0600),
// written to a temporary file and renamed. Made on first use from the kernel's secure generator, as
// lower-case hexadecimal digits; a file that does not hold such a value is replaced. When the file
// cannot be kept, a fresh value lives for this run only. The value is never logged.
//
// The one implementation behind DeviceId and GuestCredential. Main thread only.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace zorvo::platform
{
class KeptSecret
{
public:
    // `fileName` inside the game's state folder; `hexDigits` long values.
    KeptSecret(std::string fileName, std::size_t hexDigits);

    // The value (read or made on first call, then cached).
    std::string Get();
    // Where the value is kept by default; nothing when no home folder is known.
    std::optional<std::filesystem::path> DefaultFile() const;
    // Uses another file (tests) and forgets the cached value. An empty path keeps it in memory only.
    void SetFile(std::filesystem::path file);

private:
    const std::string m_fileName;
    const std::size_t m_digits;
    bool m_fileChosen = false;
    std::filesystem::path m_file;
    std::string m_cached;
};

// `digits` lower-case hexadecimal digits from the kernel's secure generator.
std::string RandomHexDigits(std::size_t digits);
} // namespace zorvo::platform
