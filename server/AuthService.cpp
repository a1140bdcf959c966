#include "server/AuthService.h"

#include "server/Secrets.h"
#include "server/ServerLog.h"
#include "server/Store.h"

#include <algorithm>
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
        // The grant is written with the account: when it cannot be, neither is the account (this
        // login fails), and the next login makes both.
        const Account made =
            m_store.CreateGuest(credentialHash, country, language, now, m_welcome.coin, m_welcome.gold);
        login.accountIdx = made.idx;
        login.accountId = made.accountId;
        login.created = true;
        log::Info("auth: new guest account {}", made.accountId);
    }
    login.token = RandomHex(32);
    login.session = RandomHex(12);

    const std::lock_guard lock(m_mutex);
    DropExpired(now);
    // Several windows of one player may be signed in at once; the oldest token of an account beyond
    // the cap is revoked.
    std::deque<std::string>& ofAccount = m_byAccount[login.accountIdx];
    while (ofAccount.size() >= kMaxTokensPerAccount)
        Revoke(ofAccount.front());
    const std::string hash = Sha256Hex(login.token);
    const uint64_t serial = m_nextSerial++;
    m_tokens[hash] = TokenEntry{login.accountIdx, login.session, serial, now + m_lifetime};
    m_byAccount[login.accountIdx].push_back(hash);
    m_issued.emplace_back(serial, hash);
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
        Revoke(hash);
        return std::nullopt;
    }
    return TokenOwner{it->second.accountIdx, it->second.session};
}

void AuthService::Revoke(const std::string& hash)
{
    const auto it = m_tokens.find(hash);
    if (it == m_tokens.end())
        return;
    const auto account = m_byAccount.find(it->second.accountIdx);
    if (account != m_byAccount.end())
    {
        std::erase(account->second, hash);
        if (account->second.empty())
            m_byAccount.erase(account);
    }
    m_tokens.erase(it);
}

void AuthService::DropExpired(int64_t now)
{
    // Oldest first; an entry whose token was revoked already is only dropped from the list.
    while (!m_issued.empty())
    {
        const auto& [serial, hash] = m_issued.front();
        const auto it = m_tokens.find(hash);
        if (it != m_tokens.end() && it->second.serial == serial)
        {
            if (it->second.expiresAt > now)
                return;
            Revoke(hash);
        }
        m_issued.pop_front();
    }
}
} // namespace zorvo::server
