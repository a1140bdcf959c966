/*
 * Turns one request view into one reply. Handle splits the target, picks a route by exact path or
 * by the /matchmake/ prefix, and passes the request to Login, Matchmake or a ready table. Both of
 * those run their checks in a fixed order, with the address throttle ahead of body parsing and
 * sign-in work, and stop at the first failure. Login gives out the token that a later matchmaking
 * body has to carry. HandleStatus is a separate entry with a path of its own, answering from the
 * StatusService held in m_status.
 */
#include "server/HttpApi.h"

#include "server/AuthService.h"
#include "server/Matchmaker.h"
#include "server/Query.h"
#include "server/Secrets.h"
#include "server/ServerConfig.h"
#include "server/ServerLog.h"
#include "server/TableService.h"

#include <nlohmann/json.hpp>

#include <chrono>

namespace zorvo::server
{
namespace
{
using OrderedJson = nlohmann::ordered_json;

HttpReply JsonReply(unsigned status, const OrderedJson& body)
{
    // dump() throws on a string that is not valid UTF-8, so text taken from a request has to be
    // checked before it goes into a body. The ordered JSON type writes keys in the order they were
    // set.
    return HttpReply{status, body.dump(), "application/json"};
}

HttpReply ErrorReply(unsigned status, std::string_view text)
{
    OrderedJson body;
    body["error"] = text;
    return JsonReply(status, body);
}

HttpReply Refusal(MatchError code, const std::string& text)
{
    // The HTTP status stays 200 even though the request is refused; the client tells the cases
    // apart by the numeric code.
    OrderedJson body;
    body["error"] = text;
    body["code"] = static_cast<int>(code);
    return JsonReply(200, body);
}

// A short plain code (country, language): letters, digits, '-' and '_', at most 16; else empty.
std::string PlainCode(const std::optional<std::string>& value)
{
    if (!value || value->size() > 16)
        return "";
    for (const char c : *value)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_'))
            return "";
    return *value;
}

// A Host header that is a plain host name or address with an optional port.
bool IsPlainHost(std::string_view host)
{
    // Only the length and the character set are checked, not the form. Leaving out '/', '?' and
    // '@' matters because RoomUrl puts this text between a scheme and a closing slash. Brackets
    // and colons are let through for IPv6 literals and ports.
    if (host.empty() || host.size() > 255)
        return false;
    for (const char c : host)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '-' || c == ':' || c == '[' || c == ']'))
            return false;
    return true;
}

bool IsRoomId(std::string_view id)
{
    // Used for room names such as "lobby" as well as for room ids. A '/' is refused here, which
    // also rules out surplus path segments.
    if (id.empty() || id.size() > 64)
        return false;
    for (const char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-'))
            return false;
    return true;
}

// Measures the string through a reference, so an oversized value is refused before it is copied.
// The limit is in bytes, and out is left as it was on failure.
bool TakeString(const nlohmann::json& value, std::size_t maxSize, std::string& out)
{
    if (!value.is_string() || value.get_ref<const std::string&>().size() > maxSize)
        return false;
    out = value.get<std::string>();
    return true;
}
} // namespace

// Fills out and returns true, or sets error and returns false. After a failure out may already
// hold some of the options, so callers must not use it then.
bool ParseJoinOptions(std::string_view body, JoinOptions& out, std::string& error)
{
    out = JoinOptions{};
    // The false argument turns parse exceptions off; bad JSON comes back as a discarded value,
    // which the next test catches together with arrays and plain values.
    const nlohmann::json options = nlohmann::json::parse(body, nullptr, false);
    if (options.is_discarded() || !options.is_object())
    {
        error = "the join options are not a JSON object";
        return false;
    }
    if (options.size() > 32)
    {
        error = "too many join options";
        return false;
    }
    for (const auto& [key, value] : options.items())
    {
        // Stays true for a key that matches no branch, so unknown options are ignored. The options
        // create, version, alleyId, prevAlleyId and gameMode are checked for type and range but
        // not stored. For gameMode, 0 and 1 pass, while 2, "1" and 1.0 are refused. The has flags
        // for sessionId and password keep an option sent as "" distinct from one not sent.
        bool ok = true;
        if (key == "token")
            ok = TakeString(value, 128, out.token);
        else if (key == "session")
            ok = TakeString(value, 128, out.session);
        else if (key == "sessionId")
            ok = out.hasSessionId = TakeString(value, 64, out.sessionId);
        else if (key == "password")
            ok = out.hasPassword = TakeString(value, 64, out.password);
        else if (key == "create")
            ok = value.is_boolean();
        else if (key == "version")
            ok = value.is_string() && value.get_ref<const std::string&>().size() <= 32;
        else if (key == "alleyId" || key == "prevAlleyId")
            ok = value.is_number_integer() ||
                 (value.is_string() && value.get_ref<const std::string&>().size() <= 16);
        else if (key == "gameMode")
            ok = value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() <= 1;
        if (!ok)
        {
            error = "join option " + key + " has a bad value";
            return false;
        }
    }
    return true;
}

// The four services are held by reference, so they must outlive this object. Each throttle has its
// own rate and burst, so sign-ins do not use up the matchmaking allowance.
HttpApi::HttpApi(const ServerConfig& config, AuthService& auth, const TableService& tables,
                 Matchmaker& matchmaker)
    : m_config(config), m_auth(auth), m_tables(tables), m_matchmaker(matchmaker),
      m_authByAddress(config.authPerAddressRate, config.authPerAddressBurst),
      m_authByInstallation(config.authPerInstallationRate, config.authPerInstallationBurst),
      m_matchByAddress(config.matchPerAddressRate, config.matchPerAddressBurst),
      m_matchByAccount(config.matchPerAccountRate, config.matchPerAccountBurst)
{
}

double HttpApi::Now() const
{
    // A clock set in the configuration replaces the real one. Otherwise the time is in seconds on
    // the steady clock, which never goes back, so a change of the system time does not disturb the
    // throttles.
    if (m_config.steadyClock)
        return m_config.steadyClock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool HttpApi::TakeAddress(Throttle& throttle, std::string_view peer)
{
    const std::string address(peer);
    // The loopback test comes first, so a local peer takes nothing from the throttle.
    return IsLoopbackAddress(address) || throttle.Take(address, Now());
}

std::string HttpApi::RoomUrl(const HttpRequestView& request) const
{
    // The configured public URL wins outright. Without it the Host header is used if it passes
    // IsPlainHost, and the listen address and port if it does not. TLS on either the connection or
    // the server's configuration is enough for wss.
    if (!m_config.publicUrl.empty())
        return m_config.publicUrl;
    const std::string scheme = request.secure || m_config.UsesTls() ? "wss://" : "ws://";
    if (IsPlainHost(request.host))
        return scheme + std::string(request.host) + "/";
    return scheme + m_config.listenAddress + ":" + std::to_string(m_config.port) + "/";
}

HttpReply HttpApi::Handle(const HttpRequestView& request)
{
    const auto target = ParseTarget(request.target);
    if (!target)
        return ErrorReply(400, "malformed request target");
    const std::string& path = target->path;

    if (path == "/auth")
    {
        if (request.method != "POST")
            return ErrorReply(405, "use POST");
        return Login(request, *target);
    }
    static constexpr std::string_view kMatchmake = "/matchmake/";
    if (path.compare(0, kMatchmake.size(), kMatchmake) == 0)
    {
        if (request.method != "POST")
            return ErrorReply(405, "use POST");
        // rest views target->path, which lives until Handle returns, so the pieces stay valid
        // inside Matchmake. For "/matchmake/joinById/abc" the method is "joinById" and the room
        // "abc"; with "abc/def" the room keeps its slash and IsRoomId refuses it.
        const std::string_view rest = std::string_view(path).substr(kMatchmake.size());
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos)
            return ErrorReply(404, "no such matchmaking method");
        return Matchmake(request, rest.substr(0, slash), rest.substr(slash + 1));
    }
    if (path == "/own")
    {
        // Tested before the method, so a server with no proof key answers here exactly as it does
        // for an unknown path.
        if (m_config.ownProofKey.empty())
            return ErrorReply(404, "not found");
        if (request.method != "GET")
            return ErrorReply(405, "use GET");
        const std::optional<std::string> challenge = target->Get("challenge");
        if (!challenge || !IsLowerHex(*challenge, 64))
            return ErrorReply(400, "the challenge is 64 lower-case hexadecimal digits");
        OrderedJson body;
        body["proof"] = OwnServerProof(m_config.ownProofKey, *challenge);
        return JsonReply(200, body);
    }
    // Looked up after the fixed routes, so a table under one of their paths would not be reached.
    if (const std::string* table = m_tables.Find(path))
    {
        if (request.method != "GET")
            return ErrorReply(405, "use GET");
        return HttpReply{200, *table, "application/json"};
    }
    return ErrorReply(404, "not found");
}

HttpReply HttpApi::Login(const HttpRequestView& request, const Target& target)
{
    // The || stops at the first refusal: a request over the address limit takes nothing from the
    // installation's bucket. That bucket is keyed by a hash, so the throttle is not handed the
    // credential itself.
    const std::optional<std::string> credential = target.Get("firebase");
    // Counted per address before anything else, and per installation once the credential is one.
    if (!TakeAddress(m_authByAddress, request.peer) ||
        (credential && IsLowerHex(*credential, 64) &&
         !m_authByInstallation.Take(Sha256Hex(*credential), Now())))
        return ErrorReply(429, "too many sign-ins; try again shortly");
    // An unusable code does not fail the sign-in but becomes empty: "en-US" is kept, "en US" turns
    // into "".
    const std::string country = PlainCode(target.Get("country"));
    const std::string language = PlainCode(target.Get("language"));
    const auto login = credential ? m_auth.LoginGuest(*credential, country, language) : std::nullopt;
    if (!login)
    {
        log::Warn("auth: login refused: the guest credential is missing or malformed");
        return ErrorReply(401, "sign-in refused");
    }
    const std::optional<std::string> pushAlarm = target.Get("pushalarm");
    OrderedJson body;
    body["token"] = login->token;
    body["session"] = login->session;
    body["success"] = true;
    body["saction"] = false;
    body["saction_reason"] = 0;
    body["account_id"] = login->accountId;
    body["account_idx"] = login->accountIdx;
    body["account_type"] = 5; // guest
    body["account_status"] = "N";
    body["sanction_sdate"] = "";
    body["sanction_edate"] = "";
    // Absent and "0" both give 0, and any other value, such as "3", gives 1.
    body["push_alarm"] = pushAlarm && *pushAlarm != "0" ? 1 : 0;
    body["country"] = country;
    body["language"] = language;
    return JsonReply(200, body);
}

HttpReply HttpApi::Matchmake(const HttpRequestView& request, std::string_view method, std::string_view room)
{
    // The body size is tested before the body is parsed. The account throttle further down has to
    // wait for Verify, since the account is known only from the token.
    if (request.body.size() > m_config.maxHttpBody)
        return ErrorReply(413, "body too large");
    if (!TakeAddress(m_matchByAddress, request.peer))
        return Refusal(MatchError::TooMany, "too many requests; try again shortly");
    if (!IsRoomId(room))
        return Refusal(MatchError::BadRequest, "malformed room name");
    JoinOptions options;
    std::string error;
    if (!ParseJoinOptions(request.body, options, error))
        return Refusal(MatchError::BadRequest, error);
    const auto owner = m_auth.Verify(options.token);
    // The session is compared only when the body carries one; if it does, it must be the one that
    // belongs to the token.
    if (!owner || (!options.session.empty() && options.session != owner->session))
        return Refusal(MatchError::NotSignedIn, "sign in first");
    if (!m_matchByAccount.Take(std::to_string(owner->accountIdx), Now()))
        return Refusal(MatchError::TooMany, "too many requests; try again shortly");

    MatchResult result;
    if (method == "joinOrCreate")
        result = m_matchmaker.JoinOrCreate(std::string(room), owner->accountIdx);
    else if (method == "joinById")
        result = m_matchmaker.JoinById(
            std::string(room), owner->accountIdx,
            options.hasSessionId ? std::optional<std::string>(options.sessionId) : std::nullopt,
            options.hasPassword ? std::optional<std::string>(options.password) : std::nullopt);
    else
        return Refusal(MatchError::BadRequest, "unsupported matchmaking method");

    // The result holds either a refusal or a grant, so std::get cannot throw once the refusal has
    // been ruled out.
    if (const auto* refusal = std::get_if<MatchRefusal>(&result))
        return Refusal(refusal->code, refusal->text);
    const SeatGrant& grant = std::get<SeatGrant>(result);
    OrderedJson listing;
    listing["clients"] = grant.room.clients;
    listing["maxClients"] = grant.room.maxClients;
    listing["name"] = grant.room.name;
    listing["roomId"] = grant.room.roomId;
    listing["processId"] = grant.room.processId;
    listing["url"] = RoomUrl(request);
    OrderedJson body;
    body["room"] = listing;
    body["sessionId"] = grant.sessionId;
    return JsonReply(200, body);
}

HttpReply HttpApi::HandleStatus(const HttpRequestView& request)
{
    const auto target = ParseTarget(request.target);
    if (!target || target->path != "/API/GetServiceInfo.aspx")
        return ErrorReply(404, "not found");
    if (request.method != "GET")
        return ErrorReply(405, "use GET");
    // Built from the configuration alone; unlike RoomUrl, this does not look at the Host header or
    // at how the request arrived.
    const std::string own = m_config.publicUrl.empty()
                                ? std::string(m_config.UsesTls() ? "wss://" : "ws://") +
                                      m_config.listenAddress + ":" + std::to_string(m_config.port) + "/"
                                : m_config.publicUrl;
    // Reached only after the path and method checks, so requests turned away above are not
    // recorded.
    m_status.Record(std::string(request.target));
    const StatusService::Answer answer = m_status.Get();
    HttpReply reply;
    StatusService::Render(answer, own, reply.status, reply.body);
    // These two kinds are sent as plain text; the others keep the JSON type that HttpReply starts
    // with. The delay is only passed on in the reply, and nothing waits here.
    if (answer.kind == StatusService::Kind::Refused || answer.kind == StatusService::Kind::HttpError)
        reply.contentType = "text/plain";
    reply.delayMs = answer.delayMs;
    return reply;
}
} // namespace zorvo::server
