#pragma once
// The server's HTTP services, as one function from a request to a reply; the socket code only moves
// bytes. Every value from the request is checked here.
//
//   POST /auth                          guest login (query: firebase = the guest credential, country,
//                                       language, ...); answers the account record with a token
//   GET  /api, the table paths, /version  the authored server tables (TableService)
//   POST /matchmake/joinOrCreate/<name> a seat in a "lobby" or "match" room (body: the join options
//                                       as JSON, with the login's token and session)
//   POST /matchmake/joinById/<roomId>   a seat in that room; with option sessionId, a reconnection
//
// A matchmaking refusal is answered 200 with {"error": text, "code": n}, the form the game reads;
// a malformed request gets a 4xx status. Sign-ins and matchmaking are throttled per address and per
// installation or account (ServerConfig): a sign-in over them is answered 429, a matchmaking request
// refused with code 4429. Tokens travel in queries and bodies as the game sends them:
// neither is ever logged, and nor is any target with its query.
//
// Thread-safe (each service guards itself).

#include "server/StatusService.h"
#include "server/Throttle.h"

#include <string>
#include <string_view>

namespace zorvo::server
{
class AuthService;
class Matchmaker;
class TableService;
struct ServerConfig;

struct HttpRequestView
{
    std::string_view method; // "GET", "POST", ...
    std::string_view target; // path and query as sent
    std::string_view host;   // the Host header
    std::string_view body;
    bool secure = false;   // arrived over TLS
    std::string_view peer; // the client's address, as text
};

struct HttpReply
{
    unsigned status = 200;
    std::string body;
    std::string contentType = "application/json";
    unsigned delayMs = 0; // held this long before it is written
};

class HttpApi
{
public:
    HttpApi(const ServerConfig& config, AuthService& auth, const TableService& tables,
            Matchmaker& matchmaker);

    HttpReply Handle(const HttpRequestView& request);

    // The status service's answer (its own listener), as Status() scripts it.
    HttpReply HandleStatus(const HttpRequestView& request);
    StatusService& Status() { return m_status; }

private:
    HttpReply Login(const HttpRequestView& request, const struct Target& target);
    HttpReply Matchmake(const HttpRequestView& request, std::string_view method, std::string_view room);
    std::string RoomUrl(const HttpRequestView& request) const;
    double Now() const;
    // Whether the address's bucket lets one more through (loopback peers are not counted).
    bool TakeAddress(Throttle& throttle, std::string_view peer);

    const ServerConfig& m_config;
    AuthService& m_auth;
    const TableService& m_tables;
    Matchmaker& m_matchmaker;
    StatusService m_status;
    Throttle m_authByAddress, m_authByInstallation, m_matchByAddress, m_matchByAccount;
};

// Parses the join options of a matchmaking body; exposed for the fuzz harness and tests.
struct JoinOptions
{
    std::string token;
    std::string session;
    bool hasSessionId = false;
    std::string sessionId;
    bool hasPassword = false;
    std::string password;
};
bool ParseJoinOptions(std::string_view body, JoinOptions& out, std::string& error);
} // namespace zorvo::server
