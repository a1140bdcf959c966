/*
 * Builds and checks tokens made of two fields and a keyed hash, joined by '|'. SignToken and
 * VerifyToken both hash the text "first|second" through Mac, so the two must keep the same layout.
 * Input that either one refuses gives an empty result.
 */
#include "server/economy/SignedToken.h"

#include "server/Secrets.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace zorvo::server
{
namespace
{
std::string Mac(std::string_view key, std::string_view text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length);
    static const char* const kHex = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i)
    {
        // High half of the byte first, so 0xA7 becomes "a7"; the 32 bytes of SHA-256 give 64
        // characters.
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0F]);
    }
    return hex;
}
} // namespace

std::string SignToken(std::string_view key, std::string_view first, std::string_view second)
{
    // A '|' inside a field would move the split that VerifyToken makes.
    if (key.empty() || first.find('|') != std::string_view::npos ||
        second.find('|') != std::string_view::npos)
        return {};
    std::string text = std::string(first) + "|" + std::string(second);
    return text + "|" + Mac(key, text);
}

std::optional<SignedFields> VerifyToken(std::string_view key, std::string_view token)
{
    if (key.empty() || token.size() > 512)
        return std::nullopt;
    const size_t a = token.find('|');
    const size_t b = a == std::string_view::npos ? a : token.find('|', a + 1);
    if (b == std::string_view::npos || token.find('|', b + 1) != std::string_view::npos || a == 0 ||
        b == a + 1)
        return std::nullopt;
    // For "p1|t9|mac", a is 2 and b is 5: the signed text is "p1|t9" and the second field has b -
    // a - 1 = 2 characters.
    const std::string_view text = token.substr(0, b);
    if (!SameSecret(Mac(key, text), token.substr(b + 1)))
        return std::nullopt;
    return SignedFields{std::string(token.substr(0, a)), std::string(token.substr(a + 1, b - a - 1))};
}
} // namespace zorvo::server
