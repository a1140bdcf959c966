/*
 * Keeps the guest login secret in one process-wide KeptSecret and picks which file backs it, so
 * that games running side by side use different ones. ClaimFileForThisGame has to run before the
 * first Get whose value matters, since SetFile drops the cached credential.
 */
#include "engine/platform/GuestCredential.h"

#include "engine/platform/KeptSecret.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zorvo::platform
{
namespace
{
KeptSecret& GuestSecret()
{
    static KeptSecret secret("guest-credential", 64);
    return secret;
}
} // namespace

std::string GuestCredential::Get()
{
    return GuestSecret().Get();
}

std::optional<std::filesystem::path> GuestCredential::DefaultFile()
{
    return GuestSecret().DefaultFile();
}

void GuestCredential::SetFile(std::filesystem::path file)
{
    GuestSecret().SetFile(std::move(file));
}

std::optional<GuestCredential::Claim> GuestCredential::ClaimFirstFree(const std::filesystem::path& base,
                                                                      int maxGames)
{
    std::error_code ec;
    std::filesystem::create_directories(base.parent_path(), ec);
    for (int game = 1; game <= maxGames; ++game)
    {
        std::string name = base.filename().string();
        if (game > 1)
            name.append("-").append(std::to_string(game));
        const std::filesystem::path file = base.parent_path() / name;
        const std::filesystem::path lock = base.parent_path() / (name + ".lock");
        // Close-on-exec keeps a started child program from inheriting the descriptor and holding
        // the lock after the game has ended.
        const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            continue;
        // LOCK_NB makes a held lock fail at once instead of waiting, and the loop tries the next
        // name.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        {
            ::close(fd);
            continue;
        }
        return Claim{file, fd};
    }
    return std::nullopt;
}

namespace
{
// Claimed once per process; the descriptor stays open so the lock lasts as long as this game.
std::optional<std::filesystem::path>& ClaimedByThisGame()
{
    static std::optional<std::filesystem::path> claimed;
    return claimed;
}
} // namespace

std::optional<std::filesystem::path> GuestCredential::ClaimedFile()
{
    return ClaimedByThisGame();
}

std::optional<std::filesystem::path> GuestCredential::ClaimFileForThisGame(int maxGames)
{
    std::optional<std::filesystem::path>& claimed = ClaimedByThisGame();
    // A second call must not lock again: flock treats a newly opened descriptor as a rival even
    // within one process, so it would skip its own file and take the next.
    if (claimed)
        return claimed;
    const std::optional<std::filesystem::path> base = DefaultFile();
    if (!base)
        return std::nullopt;
    if (const std::optional<Claim> claim = ClaimFirstFree(*base, maxGames))
    {
        claimed = claim->file;
        SetFile(claim->file);
        return claimed;
    }
    SetFile({});
    return std::nullopt;
}
} // namespace zorvo::platform
