#pragma once
// The desktop stand-in for a cloud sign-in's guest identity: a random 256-bit credential, 64
// hexadecimal digits, that the game sends to its server's login in place of a sign-in ID token. The
// server keeps only its hash. Kept like the device id (KeptSecret: the user's state folder, mode
// 0600) in "guest-credential"; whoever holds the file holds the account, so it is never logged and
// never written anywhere else.
//
// Main thread only.

#include <filesystem>
#include <optional>
#include <string>

namespace zorvo::platform
{
class GuestCredential
{
public:
    // The credential (read or made on first call, then cached).
    static std::string Get();
    // Where it is kept by default; nothing when no home folder is known.
    static std::optional<std::filesystem::path> DefaultFile();
    // Uses another file (tests, a second player on one machine) and forgets the cached credential.
    // An empty path keeps it in memory only.
    static void SetFile(std::filesystem::path file);
};
} // namespace zorvo::platform
