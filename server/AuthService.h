#pragma once
// Guest accounts and access tokens.
//
// A guest signs in with a credential: a random 256-bit secret that the game keeps in the player's
// state folder and sends as the login's `firebase` key (64 hexadecimal digits). The server stores
// only the credential's SHA-256: the first login with a new credential creates the account, later
// ones find it. A login hands out an access token (256 random bits, hex) and a login session id; the
// server keeps only the token's hash, with the account and an expiry. Tokens and credentials never
// reach the log.
//
// A new account is given the welcome grant once (SetWelcome, before the server takes logins): the
// lobby counts every player as past the tutorial, so the tutorial's coins and gold come with the
// account, enough for the first stakes.
//
// An account holds at most kMaxTokensPerAccount live tokens; a login beyond that revokes the oldest.
//
// Thread-safe.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace zorvo::server
{
class Store;
struct Account;

class AuthService
{
public:
    struct Login
    {
        std::string token;   // given to the client once, never kept
        std::string session; // login session id, echoed by the client in matchmaking
        int64_t accountIdx = 0;
        std::string accountId;
        bool created = false; // the account was made by this login
    };

    struct TokenOwner
    {
        int64_t accountIdx = 0;
        std::string session;
    };

    struct Welcome
    {
        int64_t coin = 0;
        int64_t gold = 0;
    };

    // `now` gives seconds since the epoch (tests pass a fake clock).
    AuthService(Store& store, int64_t tokenLifetimeSeconds, std::function<int64_t()> now);

    // What a new account is given (nothing until set). Call before the first login.
    void SetWelcome(Welcome welcome) { m_welcome = welcome; }

    // Signs a guest in; nothing when the credential is not 64 lower-case hex digits. `country` and
    // `language` are kept on a new account only (already checked to be short plain codes).
    std::optional<Login> LoginGuest(const std::string& credential, const std::string& country,
                                    const std::string& language);

    // The owner of a live token; nothing for an unknown or expired one.
    std::optional<TokenOwner> Verify(const std::string& token);

    static constexpr int kMaxTokensPerAccount = 8;

private:
    struct TokenEntry
    {
        int64_t accountIdx = 0;
        std::string session;
        uint64_t serial = 0; // issue order
        int64_t expiresAt = 0;
    };
    void DropExpired(int64_t now);
    void Revoke(const std::string& hash);

    Store& m_store;
    const int64_t m_lifetime;
    std::function<int64_t()> m_now;
    Welcome m_welcome;
    std::mutex m_mutex;
    std::map<std::string, TokenEntry> m_tokens; // by SHA-256 of the token
    // The live tokens' hashes in issue order, per account and in all (every token lives as long, so
    // issue order is expiry order too): a login's work does not grow with the tokens of others.
    std::map<int64_t, std::deque<std::string>> m_byAccount;
    std::deque<std::pair<uint64_t, std::string>> m_issued; // serial, hash
    uint64_t m_nextSerial = 1;
};
} // namespace zorvo::server
