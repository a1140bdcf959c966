/*
 * Talks to the account service over HTTP: login, cancelling an unregistration, and the friend
 * calls. The public methods build a query and end in Request, which adds the token, sends, and
 * turns the JSON answer into a typed record. The two login routes also pass through PostLogin,
 * which stores the answer's token and account state in this object. Friend calls made after a
 * login therefore carry its token, and they return their record without changing the object.
 */
#include "game/net/client/Auth.h"

#include "engine/net/HostInfo.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/net/client/HttpAnswer.h"
#include "game/net/client/TransportPolicy.h"

namespace zorvo::ZorvoSocket
{
namespace
{
// Request picks one of these overloads by its record type. The friend list is read from under the
// "users" key, the other two from the answer's top level.
void ReadRecordInto(std::string_view text, UserData& out, bool& ok)
{
    ok = ReadHttpAnswer(text, nullptr, "login answer", out);
}
void ReadRecordInto(std::string_view text, UserDataCollection& out, bool& ok)
{
    ok = ReadHttpAnswer(text, "users", "friend list", out);
}
void ReadRecordInto(std::string_view text, StatusData& out, bool& ok)
{
    ok = ReadHttpAnswer(text, nullptr, "friend answer", out);
}
} // namespace

// The path and query replace those of the endpoint, so only its remaining parts carry over. A
// missing leading slash is added: "friends/all" becomes "/friends/all", and empty segments give
// "/".
std::string ServiceUrl(const net::Url& endpoint, const std::string& segments, const HttpQSCollection& query)
{
    net::Url url = endpoint.WithHttpScheme();
    url.path = !segments.empty() && segments.front() == '/' ? segments : "/" + segments;
    url.query = query.ToString();
    return url.ToString();
}

Auth::Auth(net::Url endpoint, net::NetTransport& transport)
    : Endpoint(std::move(endpoint)), deviceModel(net::MachineModel()), deviceOs(net::OperatingSystemText()),
      m_transport(transport)
{
}

// A text of 100 characters or more is cut to its first 99; one of 99 passes whole.
std::string Auth::DeviceModelText(const std::string& model)
{
    return model.size() >= 100 ? model.substr(0, 99) : model;
}

// Keeps what stands before the first slash: "Name 1/x64" gives "Name 1". Without a slash, find
// returns npos and substr keeps the whole text.
std::string Auth::DeviceOsText(const std::string& os)
{
    return os.substr(0, os.find('/'));
}

std::string Auth::GetDeviceId()
{
    return MyGlobals::GetDeviceID();
}

Task<Auth*> Auth::Login(bool bCancelUnreg, const std::string& firebaseToken, const std::string& pushToken,
                        const std::string& country, const std::string& language)
{
    HttpQSCollection query = HttpUtility::ParseQueryString("");
    query.Set("firebase", firebaseToken);
    query.Set("pushtoken", pushToken);
    // An unset preference counts as 1. Values from 1 up are sent as "3", lower ones as "0".
    query.Set("pushalarm", PrefsMgr::Instance().GetInt(PrefsMgr::strPushAlarm, 1) >= 1 ? "3" : "0");
    query.Set("platform_type", "");
    query.Set("timezone", MyGlobals::Timezone);
    query.Set("device_model", DeviceModelText(deviceModel));
    query.Set("device_os_ver", DeviceOsText(deviceOs));
    query.Set("ostype", MyGlobals::OsTypeAndroid);
    query.Set("market", MyGlobals::MarketCodeGooglePlay);
    query.Set("country", country);
    query.Set("language", language);
    query.Set("cancel_unreg", bCancelUnreg ? "1" : "0");
    return Login(std::move(query));
}

// Unlike the longer overload, this one sends no firebase, pushtoken, country or language key, and
// its platform_type is filled.
Task<Auth*> Auth::Login(bool bCancelUnreg)
{
    HttpQSCollection query = HttpUtility::ParseQueryString("");
    query.Set("platform_type", "99");
    query.Set("timezone", MyGlobals::Timezone);
    query.Set("device_model", DeviceModelText(deviceModel));
    query.Set("device_os_ver", DeviceOsText(deviceOs));
    query.Set("pushalarm", PrefsMgr::Instance().GetInt(PrefsMgr::strPushAlarm, 1) >= 1 ? "3" : "0");
    query.Set("ostype", MyGlobals::OsTypeAndroid);
    query.Set("market", MyGlobals::MarketCodeGooglePlay);
    query.Set("cancel_unreg", bCancelUnreg ? "1" : "0");
    return Login(std::move(query));
}

Task<Auth*> Auth::Login(HttpQSCollection query)
{
    return PostLogin("/auth", std::move(query));
}

// Its answer is stored just like a login's, so the token and account flags are replaced here too.
Task<Auth*> Auth::CanceUnreg(HttpQSCollection query)
{
    return PostLogin("/cancel_unreg", std::move(query));
}

// The task resolves to this same object, not to a new one, so the caller gets no ownership. On a
// failure the stored token and account state stay as they were.
Task<Auth*> Auth::PostLogin(const char* path, HttpQSCollection query)
{
    // Set here so that both login routes carry the device id, whatever query the caller built.
    query.Set("deviceId", GetDeviceId());
    TaskSource<Auth*> source;
    Request<UserData>("POST", path, &query, nullptr)
        .Then(
            [this, alive = m_alive, source](const Task<UserData>& answer) mutable
            {
                // Has to come before any use of a member: the answer may arrive after the service
                // was closed, and the captured copy of m_alive is what tells.
                if (!*alive)
                {
                    source.Fail({"the account service was closed"});
                    return;
                }
                if (answer.IsFailed())
                {
                    source.Fail(answer.Error());
                    return;
                }
                // Stored before the task resolves, so whoever waits on it already sees the new
                // token and flags.
                Store(answer.Value());
                source.Resolve(this);
            });
    return source.GetTask();
}

// Overwrites the state of the previous login. An answer without a token or session leaves that
// text empty instead of keeping the old one. Status "U" sets Unreg, "E" or "P" sets sanction, and
// any other status clears both flags.
void Auth::Store(const UserData& answer)
{
    account_id = answer.account_id;
    Token = answer.token.value_or("");
    Session = answer.session.value_or("");
    push_alarm = answer.push_alarm;
    success = answer.success;
    Unreg = answer.account_status == "U";
    sanction = answer.account_status == "E" || answer.account_status == "P";
    sanction_sdate = answer.sanction_sdate;
    sanction_edate = answer.sanction_edate;
}

Task<UserDataCollection> Auth::GetFriends()
{
    return Request<UserDataCollection>("GET", "/friends/all", nullptr, nullptr);
}
Task<UserDataCollection> Auth::GetOnlineFriends()
{
    return Request<UserDataCollection>("GET", "/friends/online", nullptr, nullptr);
}
Task<UserDataCollection> Auth::GetFriendRequests()
{
    return Request<UserDataCollection>("GET", "/friends/requests", nullptr, nullptr);
}

namespace
{
HttpQSCollection FriendQuery(const std::string& friendId)
{
    HttpQSCollection q;
    q.Set("userId", friendId);
    return q;
}
} // namespace

Task<StatusData> Auth::SendFriendRequest(const std::string& friendId)
{
    const HttpQSCollection q = FriendQuery(friendId);
    return Request<StatusData>("POST", "/friends/requests", &q, nullptr);
}
// Sending, accepting and declining share one path and one query; only the HTTP method (POST, PUT
// or DELETE) tells them apart.
Task<StatusData> Auth::AcceptFriendRequest(const std::string& friendId)
{
    const HttpQSCollection q = FriendQuery(friendId);
    return Request<StatusData>("PUT", "/friends/requests", &q, nullptr);
}
Task<StatusData> Auth::DeclineFriendRequest(const std::string& friendId)
{
    const HttpQSCollection q = FriendQuery(friendId);
    return Request<StatusData>("DELETE", "/friends/requests", &q, nullptr);
}
Task<StatusData> Auth::BlockUser(const std::string& friendId)
{
    const HttpQSCollection q = FriendQuery(friendId);
    return Request<StatusData>("POST", "/friends/block", &q, nullptr);
}
// Same path as BlockUser, with PUT in place of POST.
Task<StatusData> Auth::UnblockUser(const std::string& friendId)
{
    const HttpQSCollection q = FriendQuery(friendId);
    return Request<StatusData>("PUT", "/friends/block", &q, nullptr);
}

// Works locally, without a request to the server. The saved preference is emptied along with the
// member, so the token does not stay behind in the preferences.
void Auth::Logout()
{
    Token.clear();
    PrefsMgr::Instance().SetString(PrefsMgr::strToken, "");
}

// Sends one call and gives its answer as a T. The task fails if the endpoint is refused, the
// transport reports an error or the body cannot be read as T; otherwise it resolves with the
// record.
template <class T>
Task<T> Auth::Request(const std::string& method, const std::string& segments, const HttpQSCollection* query,
                      const std::string* data)
{
    // Checked before the token is put into the request, so a refused endpoint is never sent
    // anything.
    if (const auto refused = TransportPolicy::RefuseSecretsTo(Endpoint))
        return Task<T>::FromError({*refused});
    // A copy, because the token is added to it and the friend calls pass a pointer to a local
    // query.
    HttpQSCollection q = query ? *query : HttpQSCollection{};
    if (HasToken())
        q.Set("token", Token);
    net::HttpRequest request;
    request.method = method;
    request.url = ServiceUrl(Endpoint, segments, q);
    if (data)
    {
        request.body = *data;
        request.headers.emplace_back("Content-Type", "application/json");
    }
    request.headers.emplace_back("Accept", "application/json");
    if (HasToken())
        request.headers.emplace_back("Authorization", "Bearer " + Token);
    TaskSource<T> source;
    // The callback captures only the task source and not this object, so an answer that comes
    // after the object is gone touches none of its members.
    m_transport.Request(std::move(request),
                        [source](net::HttpResponse answer) mutable
                        {
                            if (answer.IsError())
                            {
                                source.Fail({answer.error});
                                return;
                            }
                            T record{};
                            bool ok = false;
                            ReadRecordInto(answer.body, record, ok);
                            if (!ok)
                                source.Fail({"the answer is not JSON"});
                            else
                                source.Resolve(std::move(record));
                        });
    return source.GetTask();
}

// The template's body is in this source file, so the record types used from elsewhere are
// instantiated here. A new record type needs a line here and a ReadRecordInto overload.
template Task<UserData> Auth::Request<UserData>(const std::string&, const std::string&,
                                                const HttpQSCollection*, const std::string*);
template Task<UserDataCollection> Auth::Request<UserDataCollection>(const std::string&, const std::string&,
                                                                    const HttpQSCollection*,
                                                                    const std::string*);
template Task<StatusData> Auth::Request<StatusData>(const std::string&, const std::string&,
                                                    const HttpQSCollection*, const std::string*);
} // namespace zorvo::ZorvoSocket
