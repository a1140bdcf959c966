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
    // Gives this running game a guest of its own: the default file when no other game on this machine
    // holds it, else the first free of "guest-credential-2", "-3", ... (each held through an exclusive
    // lock on a ".lock" file beside it, released when the process ends). So two windows on one
    // machine sign in as two players, and each keeps its guest across restarts. Returns the file
    // chosen (nothing: no home folder, or every one held; the credential then lives in memory only).
    static std::optional<std::filesystem::path> ClaimFileForThisGame(int maxGames = 16);
    // The file ClaimFileForThisGame chose, without claiming one (nothing before the claim).
    static std::optional<std::filesystem::path> ClaimedFile();

    // The claim itself, for a given default file: the first of base, base-2, ... whose lock this call
    // could take, with the open descriptor that holds the lock (close it to release); nothing when all
    // maxGames are held.
    struct Claim
    {
        std::filesystem::path file;
        int lockDescriptor = -1;
    };
    static std::optional<Claim> ClaimFirstFree(const std::filesystem::path& base, int maxGames);
};
} // namespace zorvo::platform
