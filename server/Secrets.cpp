/*
 * Makes, stores and compares the server's secrets, with OpenSSL doing the cryptography. Random
 * bytes, digests and MACs all pass through one hex encoder, so the results are lower-case and
 * IsLowerHex accepts them at the matching length. KeptKey joins the pieces: it reads a key back
 * and checks its form, or makes one with RandomHex and renames it into place.
 */
#include "server/Secrets.h"

#include <fcntl.h>
#include <fstream>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zorvo::server
{
namespace
{
std::string ToHex(const unsigned char* data, std::size_t size)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i)
    {
        // The high half of the byte comes first, so 0xAF gives "af".
        hex += kDigits[data[i] >> 4];
        hex += kDigits[data[i] & 15];
    }
    return hex;
}
} // namespace

std::string RandomHex(std::size_t bytes)
{
    std::vector<unsigned char> raw(bytes);
    if (bytes > 0 && RAND_bytes(raw.data(), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("secure random generator failed");
    return ToHex(raw.data(), raw.size());
}

std::string Sha256Hex(std::string_view text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return ToHex(digest, size);
}

std::string HmacSha256Hex(std::string_view key, std::string_view text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &size) == nullptr)
        throw std::runtime_error("HMAC-SHA256 failed");
    return ToHex(digest, size);
}

std::string OwnServerProof(std::string_view key, std::string_view challenge)
{
    // The MAC covers this prefix plus the challenge, so it differs from a MAC of the bare
    // challenge under the same key.
    std::string text = "own-server:";
    text += challenge;
    return HmacSha256Hex(key, text);
}

std::string KeptKey(const std::filesystem::path& file)
{
    namespace fs = std::filesystem;
    constexpr std::size_t kKeyBytes = 32;
    {
        // Only the first line is read. A missing, unreadable or malformed file falls through and
        // gets a new key.
        std::ifstream in(file);
        std::string key;
        if (in && std::getline(in, key) && IsLowerHex(key, kKeyBytes * 2))
            return key;
    }
    const std::string key = RandomHex(kKeyBytes);
    // Written beside the target, so the rename swaps in the whole file at once.
    const fs::path temporary = file.string() + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw std::runtime_error("cannot keep a key in " + file.parent_path().string());
    const std::string line = key + "\n";
    // open applies its mode only to a file it creates, so fchmod also narrows a leftover one. A
    // short write counts as a failure, and the data is synced before the rename.
    const bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
                         ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
                         ::fsync(fd) == 0;
    ::close(fd);
    std::error_code ec;
    if (written)
        fs::rename(temporary, file, ec);
    if (!written || ec)
    {
        fs::remove(temporary, ec);
        throw std::runtime_error("cannot keep a key in " + file.parent_path().string());
    }
    return key;
}

bool IsLowerHex(std::string_view text, std::size_t digits)
{
    if (text.size() != digits)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

bool SameSecret(std::string_view a, std::string_view b)
{
    // Lengths are compared first, as CRYPTO_memcmp reads a.size() bytes from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}
} // namespace zorvo::server
