#pragma once
// The desktop's stand-ins for two services it has no real form of: the app store's in-app purchases
// and the sign-in platforms' account links. They hand out tokens signed with keys of this
// installation (server/economy/SignedToken.h), and the game's own server checks purchases and links
// with the same keys: nothing is built in, and a token signed on one installation counts nowhere else.
//
//   const StandInKeys keys = InstallationStandInKeys(folder);   // made on the first run, then kept
//   StoreStandIn store(keys.receipt);
//   const std::string receipt = store.Buy("zorvo.gold.330");    // for RQ_LOBBY_BUY_ITEM
//
// The server credits a receipt once: sent again by the same account it is answered as bought and
// credited no more; from another account, or with a wrong mac, it is refused (INVALID_RECEIPT).
// Thread-safe.

#include <filesystem>
#include <string>
#include <string_view>

namespace zorvo::server
{
struct StandInKeys
{
    std::string receipt; // ServerConfig::receiptKey
    std::string link;    // ServerConfig::linkKey
};

// This installation's two keys (256-bit random values from the secure generator), kept in `folder`
// in files readable by the user alone (0600, written to a temporary file and renamed) and made when a
// file is missing or does not hold a key. Throws std::runtime_error when a key cannot be kept (a key
// that lived for one run only would orphan its receipts). Never logged.
StandInKeys InstallationStandInKeys(const std::filesystem::path& folder);

class StoreStandIn
{
public:
    explicit StoreStandIn(std::string receiptKey) : m_key(std::move(receiptKey)) {}

    // Whether purchases can be made (a key was given).
    bool CanBuy() const { return !m_key.empty(); }
    // A finished purchase of `productId` (the store row's product id): its receipt, under a fresh
    // transaction id. Empty without a key, or for an empty id or one holding '|'.
    std::string Buy(std::string_view productId) const;

private:
    std::string m_key;
};

// The token linking the platform account `platformUserId` of `platformType` (RQ_AUTH_REGIST's
// "firebase"); empty without a key or for an empty or '|'-holding field.
std::string StandInLinkToken(std::string_view linkKey, std::string_view platformType,
                             std::string_view platformUserId);
} // namespace zorvo::server
