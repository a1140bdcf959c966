#pragma once
// Random secrets and their digests, from OpenSSL. Guest credentials and access tokens are 256-bit
// random values written as 64 lower-case hexadecimal digits; the server keeps only their SHA-256.
// Thread-safe.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace zorvo::server
{
// `bytes` random bytes from the system's secure generator, as 2 * `bytes` hexadecimal digits.
// Throws std::runtime_error when the generator fails (never falls back to a weak one).
std::string RandomHex(std::size_t bytes);

// SHA-256 of `text`, as 64 hexadecimal digits.
std::string Sha256Hex(std::string_view text);

// Whether `text` is exactly `digits` lower-case hexadecimal digits.
bool IsLowerHex(std::string_view text, std::size_t digits);

// HMAC-SHA256 of `text` under `key`, as 64 hexadecimal digits.
std::string HmacSha256Hex(std::string_view key, std::string_view text);

// The 256-bit key (64 hexadecimal digits) kept in `file`, or a new random one written there first
// (readable by its owner only, synced before it is used). Throws std::runtime_error when none can be
// kept.
std::string KeptKey(const std::filesystem::path& file);

// What the game's own server answers a window's challenge with (GET /own): the HMAC-SHA256 of the
// challenge under the installation's key, so only a server of this installation can answer it.
std::string OwnServerProof(std::string_view key, std::string_view challenge);

// Compares two texts in time that depends only on their lengths.
bool SameSecret(std::string_view a, std::string_view b);
} // namespace zorvo::server
