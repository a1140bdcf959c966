#include "server/AuthService.h"

#include "server/Secrets.h"
#include "server/ServerLog.h"
#include "server/Store.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace zorvo::server
{
namespace
{
constexpr std::string_view kTokenTag = "zt1.";
constexpr std::size_t kMacDigits = 32;
constexpr std::size_t kSessionDigits = 24;

std::string Hex(uint64_t value)
{
    return fmt::format("{:x}", value);
}

// A field of 1..16 lower-case hex digits without leading zeros (one form per value); its value.
std::optional<uint64_t> HexField(std::string_view field)
{
    if (field.empty() || field.size() > 16 || (field.size() > 1 && field[0] == '0'))
        return std::nullopt;
    uint64_t value = 0;
    for (const char c : field)
    {
        if (c >= '0' && c <= '9')
            value = value * 16 + static_cast<uint64_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value = value * 16 + static_cast<uint64_t>(c - 'a' + 10);
        else
            return std::nullopt;
    }
    return value;
}
} // namespace

AuthService::AuthService(Store& store, int64_t tokenLifetimeSeconds, std::function<int64_t()> now,
                         std::string tokenKey)
    : m_store(store), m_lifetime(tokenLifetimeSeconds), m_now(std::move(now)),
      m_key(tokenKey.empty() ? RandomHex(32) : std::move(tokenKey))
{
}

std::string AuthService::Mac(std::string_view fields) const
{
    std::string text(kTokenTag);
    text += fields;
    return HmacSha256Hex(m_key, text).substr(0, kMacDigits);
}

std::optional<AuthService::Login> AuthService::LoginGuest(const std::string& credential,
                                                          const std::string& country,
                                                          const std::string& language)
{
    if (!IsLowerHex(credential, 64))
        return std::nullopt;
    const int64_t now = m_now();
    const std::string credentialHash = Sha256Hex(credential);

    Login login;
    if (auto found = m_store.FindByCredentialHash(credentialHash))
    {
        m_store.TouchLogin(found->idx, now);
        login.accountIdx = found->idx;
        login.accountId = found->accountId;
    }
    else
    {
        // The grant is written with the account: when it cannot be, neither is the account (this
        // login fails), and the next login makes both.
        const Account made =
            m_store.CreateGuest(credentialHash, country, language, now, m_welcome.coin, m_welcome.gold);
        login.accountIdx = made.idx;
        login.accountId = made.accountId;
        login.created = true;
        log::Info("auth: new guest account {}", made.accountId);
    }
    login.session = RandomHex(kSessionDigits / 2);

    uint64_t serial = 0;
    {
        const std::lock_guard lock(m_mutex);
        DropExpired(now);
        // Serials grow with the clock (and by one within a second), so a later run's tokens are newer
        // than an earlier run's.
        serial = std::max(m_lastSerial + 1, static_cast<uint64_t>(std::max<int64_t>(now, 0)) << 20);
        m_lastSerial = serial;
        // Several windows of one player may be signed in at once; the oldest token of an account beyond
        // the cap is revoked.
        AccountTokens& tokens = m_accounts[login.accountIdx];
        tokens.serials.push_back(serial);
        while (tokens.serials.size() > kMaxTokensPerAccount)
            tokens.serials.pop_front();
        tokens.expiresAt = now + m_lifetime;
        m_issued.emplace_back(tokens.expiresAt, login.accountIdx);
    }
    const std::string fields = Hex(static_cast<uint64_t>(login.accountIdx)) + "." + Hex(serial) + "." +
                               Hex(static_cast<uint64_t>(std::max<int64_t>(now + m_lifetime, 0))) + "." +
                               login.session;
    login.token = fields + "." + Mac(fields);
    return login;
}

std::optional<AuthService::TokenOwner> AuthService::Verify(const std::string& token)
{
    if (token.size() > 128)
        return std::nullopt;
    const std::string_view text(token);
    std::string_view parts[5];
    std::size_t start = 0;
    for (int i = 0; i < 5; ++i)
    {
        const std::size_t dot = i < 4 ? text.find('.', start) : text.size();
        if (dot == std::string_view::npos)
            return std::nullopt;
        parts[i] = text.substr(start, dot - start);
        start = dot + 1;
    }
    if (parts[4].find('.') != std::string_view::npos || !IsLowerHex(parts[3], kSessionDigits) ||
        !IsLowerHex(parts[4], kMacDigits))
        return std::nullopt;
    const auto account = HexField(parts[0]);
    const auto serial = HexField(parts[1]);
    const auto expiresAt = HexField(parts[2]);
    if (!account || !serial || !expiresAt || *account > static_cast<uint64_t>(INT64_MAX) ||
        *expiresAt > static_cast<uint64_t>(INT64_MAX))
        return std::nullopt;
    const std::string_view fields = text.substr(0, parts[4].data() - text.data() - 1);
    if (!SameSecret(Mac(fields), parts[4]))
        return std::nullopt;
    const int64_t now = m_now();
    if (static_cast<int64_t>(*expiresAt) <= now)
        return std::nullopt;
    const int64_t accountIdx = static_cast<int64_t>(*account);
    {
        const std::lock_guard lock(m_mutex);
        const auto it = m_accounts.find(accountIdx);
        // Revoked: older than the account's newest kMaxTokensPerAccount.
        if (it != m_accounts.end() && it->second.serials.size() >= kMaxTokensPerAccount &&
            *serial < it->second.serials.front())
            return std::nullopt;
    }
    return TokenOwner{accountIdx, std::string(parts[3])};
}

void AuthService::DropExpired(int64_t now)
{
    // An account whose newest token has expired has nothing left to revoke; it is forgotten.
    while (!m_issued.empty() && m_issued.front().first <= now)
    {
        const auto [expiresAt, accountIdx] = m_issued.front();
        m_issued.pop_front();
        const auto it = m_accounts.find(accountIdx);
        if (it != m_accounts.end() && it->second.expiresAt <= now)
            m_accounts.erase(it);
    }
}
} // namespace zorvo::server
