/*
 * Signs purchase receipts and account-link tokens with keys kept in one folder, and gives an empty
 * string instead of signing a field that is empty or holds '|'.
 */
#include "server/StoreStandIn.h"

#include "server/Secrets.h"
#include "server/economy/SignedToken.h"

#include <stdexcept>

namespace zorvo::server
{
namespace
{
namespace fs = std::filesystem;

bool Usable(std::string_view field)
{
    return !field.empty() && field.find('|') == std::string_view::npos;
}
} // namespace

StandInKeys InstallationStandInKeys(const fs::path& folder)
{
    // With the error code overload this call does not throw when the folder cannot be made, and an
    // existing folder is no error.
    std::error_code ec;
    fs::create_directories(folder, ec);
    return StandInKeys{KeptKey(folder / "store-receipt.key"), KeptKey(folder / "account-link.key")};
}

std::string StoreStandIn::Buy(std::string_view productId) const
{
    if (!CanBuy() || !Usable(productId))
        return {};
    // Each purchase draws new random hex, so buying one product twice gives two different
    // receipts.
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
