/*
 * Reads a hex secret from a private file, or makes one from the kernel's random generator and
 * stores it there. Get runs the whole sequence once and then answers from m_cached until SetFile
 * clears it. A file that cannot be written costs only persistence: the value still serves for this
 * run.
 */
#include "engine/platform/KeptSecret.h"

#include "engine/core/Log.h"
#include "engine/platform/XdgDirs.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/random.h>
#include <unistd.h>
#include <vector>

namespace zorvo::platform
{
namespace
{
namespace fs = std::filesystem;

// Lowercase only, matching what RandomHexDigits produces.
bool IsHex(const std::string& value, std::size_t digits)
{
    return value.size() == digits &&
           std::all_of(value.begin(), value.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string ReadFirstLine(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

bool WritePrivate(const fs::path& file, const std::string& value)
{
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec)
        return false;
    fs::path temp = file;
    // Written beside the target and renamed over it, so a reader never sees half a secret; the
    // process id keeps two games' temporary files apart.
    temp += ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::string line = value + "\n";
    const bool ok =
        ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (ok)
        fs::rename(temp, file, ec);
    if (!ok || ec)
    {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}
} // namespace

std::string RandomHexDigits(std::size_t digits)
{
    std::vector<unsigned char> bytes((digits + 1) / 2);
    std::size_t filled = 0;
    while (filled < bytes.size())
    {
        // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop
        // goes on from what is filled.
        const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("the kernel's random generator failed");
        }
        filled += static_cast<std::size_t>(got);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string value;
    for (const unsigned char b : bytes)
    {
        value += kHex[b >> 4];
        value += kHex[b & 15];
    }
    // An odd count leaves one digit too many: 5 digits take 3 bytes, which give 6.
    value.resize(digits);
    return value;
}

KeptSecret::KeptSecret(std::string fileName, std::size_t hexDigits)
    : m_fileName(std::move(fileName)), m_digits(hexDigits)
{
}

std::optional<fs::path> KeptSecret::DefaultFile() const
{
    const auto base = XdgBaseDir("XDG_STATE_HOME", fs::path(".local") / "state");
    if (!base)
        return std::nullopt;
    return *base / "zorvo-bowling" / m_fileName;
}

void KeptSecret::SetFile(fs::path file)
{
    // Tells a deliberately empty path, meaning memory only, from no choice yet; otherwise Get
    // would put the default file in its place.
    m_fileChosen = true;
    m_file = std::move(file);
    m_cached.clear();
}

std::string KeptSecret::Get()
{
    if (!m_cached.empty())
        return m_cached;
    if (!m_fileChosen)
    {
        m_file = DefaultFile().value_or(fs::path());
        m_fileChosen = true;
    }
    if (!m_file.empty())
    {
        std::string value = ReadFirstLine(m_file);
        // A missing file reads as an empty line and fails this check like one of the wrong length;
        // either way a new secret is made and written over it.
        if (IsHex(value, m_digits))
            return m_cached = value;
    }
    m_cached = RandomHexDigits(m_digits);
    if (!m_file.empty() && !WritePrivate(m_file, m_cached))
        log::Warn("{}: cannot keep it in {}; using one for this run", m_fileName, m_file.string());
    return m_cached;
}
} // namespace zorvo::platform
