#include "server/StoreStandIn.h"

#include "server/Secrets.h"
#include "server/economy/SignedToken.h"

#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvo::server
{
namespace
{
namespace fs = std::filesystem;
constexpr std::size_t kKeyBytes = 32;

bool Usable(std::string_view field)
{
    return !field.empty() && field.find('|') == std::string_view::npos;
}

// The key in `file`, or a new one written there first.
std::string KeptKey(const fs::path& file)
{
    {
        std::ifstream in(file);
        std::string key;
        if (in && std::getline(in, key) && IsLowerHex(key, kKeyBytes * 2))
            return key;
    }
    const std::string key = RandomHex(kKeyBytes);
    const fs::path temporary = file.string() + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw std::runtime_error("cannot keep a store key in " + file.parent_path().string());
    const std::string line = key + "\n";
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
        throw std::runtime_error("cannot keep a store key in " + file.parent_path().string());
    }
    return key;
}
} // namespace

StandInKeys InstallationStandInKeys(const fs::path& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    return StandInKeys{KeptKey(folder / "store-receipt.key"), KeptKey(folder / "account-link.key")};
}

std::string StoreStandIn::Buy(std::string_view productId) const
{
    if (!CanBuy() || !Usable(productId))
        return {};
    return SignToken(m_key, productId, "desktop-" + RandomHex(16));
}

std::string StandInLinkToken(std::string_view linkKey, std::string_view platformType,
                             std::string_view platformUserId)
{
    if (!Usable(platformType) || !Usable(platformUserId))
        return {};
    return SignToken(linkKey, platformType, platformUserId);
}
} // namespace zorvo::server
