#pragma once
// Guest accounts and access tokens.
//
// A guest signs in with a credential: a random 256-bit secret that the game keeps in the player's
// state folder and sends as the login's `firebase` key (64 hexadecimal digits). The server stores
// only the credential's SHA-256: the first login with a new credential creates the account, later
// ones find it. A login hands out an access token and a login session id. Tokens and credentials
// never reach the log.
//
// An access token carries what it grants and is signed with the server's token key, so checking
// one needs no table of live tokens and costs the same however many are out: a server restarted
// with the same key (kept beside the store) signs nobody out, and several server processes sharing
// the key check each other's tokens. Its form, lower-case hexadecimal fields joined by '.':
//   <account idx>.<serial>.<expiry, seconds since the epoch>.<session id, 24 digits>.<mac, 32 digits>
// the mac being the first 128 bits of HMAC-SHA256 under the key of "zt1." and the four fields.
//
// A new account is given the welcome grant once (SetWelcome, before the server takes logins): the
// lobby counts every player as past the tutorial, so the tutorial's coins and gold come with the
// account, enough for the first stakes.
//
// An account holds at most kMaxTokensPerAccount live tokens; a login beyond that revokes the oldest.
// The revocation is this process's memory of each account's newest serials (serials grow with the
// clock, so they keep their order across restarts): a token issued before a restart stays good
// until it expires or the account signs in kMaxTokensPerAccount times again.
//
// Thread-safe.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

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

    // `now` gives seconds since the epoch (tests pass a fake clock). `tokenKey`: the key tokens are
    // signed with; empty, a random one of this process (its tokens then end with it).
    AuthService(Store& store, int64_t tokenLifetimeSeconds, std::function<int64_t()> now,
                std::string tokenKey = {});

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
    struct AccountTokens
    {
        std::deque<uint64_t> serials; // the newest, oldest first, at most kMaxTokensPerAccount
        int64_t expiresAt = 0;        // of the newest
    };
    std::string Mac(std::string_view fields) const;
    void DropExpired(int64_t now);

    Store& m_store;
    const int64_t m_lifetime;
    std::function<int64_t()> m_now;
    const std::string m_key;
    Welcome m_welcome;
    std::mutex m_mutex;
    std::map<int64_t, AccountTokens> m_accounts;
    std::deque<std::pair<int64_t, int64_t>> m_issued; // expiry, account: when to forget an account
    uint64_t m_lastSerial = 0;
};
} // namespace zorvo::server
