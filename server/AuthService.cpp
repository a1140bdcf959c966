#include "server/AuthService.h"

#include "server/Secrets.h"
#include "server/ServerLog.h"
#include "server/Store.h"

#include <vector>

namespace zorvo::server
{
AuthService::AuthService(Store& store, int64_t tokenLifetimeSeconds, std::function<int64_t()> now)
    : m_store(store), m_lifetime(tokenLifetimeSeconds), m_now(std::move(now))
{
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
        const Account made = m_store.CreateGuest(credentialHash, country, language, now);
        login.accountIdx = made.idx;
        login.accountId = made.accountId;
        login.created = true;
        log::Info("auth: new guest account {}", made.accountId);
        if (m_welcome.coin > 0 || m_welcome.gold > 0)
        {
            // Keyed: a new account is given it once.
            const ChangeResult given =
                m_store.Apply(Change{made.idx, "welcome", m_welcome.coin, m_welcome.gold, {}});
            if (given != ChangeResult::Applied && given != ChangeResult::AlreadyApplied)
                log::Warn("auth: the welcome grant of account {} was refused", made.accountId);
        }
    }
    login.token = RandomHex(32);
    login.session = RandomHex(12);

    const std::lock_guard lock(m_mutex);
    DropExpired(now);
    // Several windows of one player may be signed in at once; the oldest token of an account beyond
    // the cap is revoked.
    std::vector<std::map<std::string, TokenEntry>::iterator> ofAccount;
    for (auto it = m_tokens.begin(); it != m_tokens.end(); ++it)
        if (it->second.accountIdx == login.accountIdx)
            ofAccount.push_back(it);
    while (ofAccount.size() >= kMaxTokensPerAccount)
    {
        auto oldest = ofAccount.begin();
        for (auto it = ofAccount.begin(); it != ofAccount.end(); ++it)
            if ((*it)->second.issuedAt < (*oldest)->second.issuedAt)
                oldest = it;
        m_tokens.erase(*oldest);
        ofAccount.erase(oldest);
    }
    m_tokens[Sha256Hex(login.token)] = TokenEntry{login.accountIdx, login.session, now, now + m_lifetime};
    return login;
}

std::optional<AuthService::TokenOwner> AuthService::Verify(const std::string& token)
{
    if (!IsLowerHex(token, 64))
        return std::nullopt;
    const std::string hash = Sha256Hex(token);
    const std::lock_guard lock(m_mutex);
    const auto it = m_tokens.find(hash);
    if (it == m_tokens.end())
        return std::nullopt;
    if (it->second.expiresAt <= m_now())
    {
        m_tokens.erase(it);
        return std::nullopt;
    }
    return TokenOwner{it->second.accountIdx, it->second.session};
}

void AuthService::DropExpired(int64_t now)
{
    for (auto it = m_tokens.begin(); it != m_tokens.end();)
        it = it->second.expiresAt <= now ? m_tokens.erase(it) : std::next(it);
}
} // namespace zorvo::server
