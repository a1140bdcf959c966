#pragma once
// The account service of one game-server session: the login POST /auth that turns the sign-in
// service's ID token into the server's access token, and the friends interface. Made by the room
// client with its endpoint (ws -> http, wss -> https; same host and port).
//
// Every request starts from an empty query; once a login has returned a token, requests carry it as
// the query key `token` and as the header "Authorization: Bearer <token>". The token lives in memory
// only (Logout blanks it and the stored "Token" preference); it is never logged, and neither is any
// request URL. A network error, an HTTP status of 400 or more (whatever the body) or an answer that is
// not JSON fails the task and leaves the stored values as they were.
//
// Main thread only; each task completes there.

#include "engine/net/NetTransport.h"
#include "engine/net/Task.h"
#include "engine/net/Url.h"
#include "game/data/ZorvoSocketAccount.h"
#include "game/net/client/HttpQSCollection.h"

#include <memory>
#include <optional>
#include <string>

namespace zorvo::ZorvoSocket
{
class Auth
{
public:
    Auth(net::Url endpoint, net::NetTransport& transport);

    net::Url Endpoint;
    std::string Token;   // from the last login answer; empty until then
    std::string Session; // likewise
    bool Unreg = false;  // account_status "U": deletion pending
    bool success = false;
    uint32_t push_alarm = 0;
    bool sanction = false; // account_status "E" or "P"
    std::string sanction_sdate, sanction_edate;
    std::string account_id; // for the sign-in manager

    // The platform texts the login sends (this machine's by default).
    std::string deviceModel;
    std::string deviceOs;

    bool HasToken() const { return !Token.empty(); }
    bool HasSession() const { return !Session.empty(); }

    // The login the game uses. The query keys, in order: firebase, pushtoken, pushalarm, platform_type
    // (""), timezone, device_model (cut to 99 characters from 100 on), device_os_ver (up to the first
    // "/"), ostype, market, country, language, cancel_unreg, deviceId, then token when one is held.
    Task<Auth*> Login(bool bCancelUnreg, const std::string& firebaseToken, const std::string& pushToken,
                      const std::string& country, const std::string& language);
    // Adds deviceId, POSTs /auth and stores the answer.
    Task<Auth*> Login(HttpQSCollection query);
    // The device-only login (platform_type "99").
    Task<Auth*> Login(bool bCancelUnreg);
    // Adds deviceId, POSTs /cancel_unreg and stores the answer like a login.
    Task<Auth*> CanceUnreg(HttpQSCollection query);

    Task<UserDataCollection> GetFriends();
    Task<UserDataCollection> GetOnlineFriends();
    Task<UserDataCollection> GetFriendRequests();
    Task<StatusData> SendFriendRequest(const std::string& friendId);
    Task<StatusData> AcceptFriendRequest(const std::string& friendId);
    Task<StatusData> DeclineFriendRequest(const std::string& friendId);
    Task<StatusData> BlockUser(const std::string& friendId);
    Task<StatusData> UnblockUser(const std::string& friendId);

    void Logout();
    static std::string GetDeviceId();
    static std::string GetPlatform() { return "aos"; }

    // The one HTTP exchange: method, path (a leading "/" is added when missing), query (null: empty),
    // body (null: none). Answer parsed into T by field name; a bare array becomes T's `users`.
    template <class T>
    Task<T> Request(const std::string& method, const std::string& segments, const HttpQSCollection* query,
                    const std::string* data);

    // The values of the login query that come from the platform; exposed for tests.
    static std::string DeviceModelText(const std::string& model);
    static std::string DeviceOsText(const std::string& os);

private:
    Task<Auth*> PostLogin(const char* path, HttpQSCollection query);
    void Store(const UserData& answer);

    net::NetTransport& m_transport;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

public:
    ~Auth() { *m_alive = false; }
    Auth(const Auth&) = delete;
    Auth& operator=(const Auth&) = delete;
};

// The request URL of a service on endpoint: path P at the host root, query text, http(s) scheme.
std::string ServiceUrl(const net::Url& endpoint, const std::string& segments, const HttpQSCollection& query);
} // namespace zorvo::ZorvoSocket
