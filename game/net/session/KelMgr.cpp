/*
 * Asks a status service over HTTP whether the game may connect, and turns the JSON answer into a
 * status, an address or a popup. Initialize builds the request and starts CheckLoopKelStatus, so
 * it must come before ResumeCheck or the lobby check can send anything useful. The routine sends
 * through GetRequest and then polls m_currKelStatus, which the request's callback writes after
 * ParseAnswer and SetKelRequestResultData. The counter m_request ties each callback to its
 * attempt. A second routine, driven by the UI state, repeats the check while the lobby is shown.
 */
#include "game/net/session/KelMgr.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/net/Url.h"
#include "game/core/LogMgr.h"
#include "game/core/ManagerInstance.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoTableManager.h"
#include "game/services/CloudAuthMgr.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>

namespace zorvo
{
const char* GameVersionString();

// Handlers found by name: keep as written.
ZORVO_CLASS_INFO(KelMgr, ZORVO_HANDLER(EVENT_UI_STATE))

namespace
{
using Json = nlohmann::json;

bool EqualsIgnoringCase(const std::string& a, const char* b)
{
    const std::string_view bv(b);
    // Equal lengths are settled first, so the loop below can index bv with a's positions.
    if (a.size() != bv.size())
        return false;
    // The casts matter: std::tolower is undefined for a negative char, which a non-ASCII byte can
    // be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(bv[i])))
            return false;
    return true;
}

// A missing key and a JSON null both count as absent. A value of another type throws, which
// ParseAnswer catches and turns into an unreadable answer.
std::optional<std::string> Text(const Json& j, const char* key)
{
    const auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw std::runtime_error(std::string(key) + " is no text");
    return it->get<std::string>();
}

// Follows the same rule as Text: absent or null gives nothing, a wrong type throws. An empty
// object still gives a Messages with both texts absent, which is enough for the update case to
// accept it.
std::optional<KelMgr::Messages> ReadMessages(const Json& j)
{
    const auto it = j.find("messages");
    if (it == j.end() || it->is_null())
        return std::nullopt;
    if (!it->is_object())
        throw std::runtime_error("messages is no object");
    return KelMgr::Messages{Text(*it, "ko"), Text(*it, "en")};
}

// The text of the player's language (Korean for "ko", else English); empty when absent.
std::string Pick(const std::optional<KelMgr::Messages>& m)
{
    if (!m)
        return {};
    // One language does not stand in for the other: a Korean player whose answer has only "en"
    // gets an empty text.
    const std::optional<std::string>& t =
        EqualsIgnoringCase(MyGlobals::CurrentLanguageCode, "ko") ? m->ko : m->en;
    return t.value_or("");
}

// Without the string table the id itself becomes the text, so a popup can still show "50429".
std::string StringOf(int id)
{
    return ZorvoTableManager::Static != nullptr ? ZorvoTableManager::Static->GetString(id)
                                                : std::to_string(id);
}

// "YYYY-MM-DD[T ]HH:MM[:SS][Z]" or "MM/DD/YYYY HH:MM[:SS] [AM|PM]": the hour and minute.
std::optional<std::pair<int, int>> ReadDateTime(const std::string& text)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, consumed = 0;
    // Neither the skipped T or space nor %n counts as a conversion, so a full match is 5 in both
    // forms. Text with slashes stops the first form after one number, and the second form then
    // overwrites every field. %n leaves in consumed the position just after the minutes.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%*1[T ]%2d:%2d%n", &y, &mo, &d, &h, &mi, &consumed) == 5 ||
        std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d%n", &mo, &d, &y, &h, &mi, &consumed) == 5)
    {
        // Also rejects negative numbers, which %2d accepts. The day is not compared with the
        // month's length, and only the hour and minute leave this function.
        if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59)
            return std::nullopt;
        const std::string rest = text.substr(static_cast<size_t>(consumed));
        // The rest holds the seconds and any AM or PM mark. 01:30 PM becomes 13:30, 12:30 PM stays
        // 12:30 and 12:30 AM becomes 00:30; an hour already above 12 is left as it is.
        if (rest.find("PM") != std::string::npos && h < 12)
            h += 12;
        else if (rest.find("AM") != std::string::npos && h == 12)
            h = 0;
        return std::pair{h, mi};
    }
    return std::nullopt;
}

std::string HourMinute(int minutes)
{
    // The remainder of a negative number is negative in C++, so a day is added before the second
    // remainder: -30 gives 1410, printed as 23:30, and 1500 gives 60, printed as 01:00.
    minutes = ((minutes % 1440) + 1440) % 1440;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes / 60, minutes % 60);
    return buf;
}
} // namespace

KelMgr& KelMgr::Instance()
{
    return ManagerInstance(instance, "KelMgr");
}

void KelMgr::Awake()
{
    // A second copy removes its whole scene object and returns before it registers, so it never
    // becomes a listener.
    if (instance && instance.Get() != this)
    {
        SceneObject::Destroy(&GetSceneObject());
        return;
    }
    instance = this;
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

// Pending request callbacks share m_alive, so the flag outlives this object. Clearing it makes a
// late answer return before it touches any member.
void KelMgr::OnDestroy()
{
    *m_alive = false;
    WyEventListener::RemoveListener(this);
}

bool KelMgr::IsKelEnvironment() const
{
    return m_eServerUrl == ZorvoNetManager::SERVER_URL::QA ||
           m_eServerUrl == ZorvoNetManager::SERVER_URL::REL;
}

// A handle stays stored after its routine has ended, so the handle alone does not prove that a
// check is running.
bool KelMgr::IsChecking() const
{
    return m_coCheckLoopKelStatus.IsValid() && IsRoutineRunning(m_coCheckLoopKelStatus);
}

// The environment is stored even when no check follows, because ResumeCheck and CheckLobbyState
// test it later. The base address must be set before SetKelRequestData, which appends to it. The
// previous routine is stopped before the new one starts, since two loops would write the same
// status and retry count.
void KelMgr::Initialize(ZorvoNetManager::SERVER_URL eServerUrl)
{
    m_eServerUrl = eServerUrl;
    if (!IsKelEnvironment())
        return;
    m_currRetryCnt = 0;
    const std::string& host = eServerUrl == ZorvoNetManager::SERVER_URL::QA ? testHost : liveHost;
    m_requestBaseUrl = "http://" + host + ":" + std::to_string(statusPort) + "/API/GetServiceInfo.aspx?";
    m_storeUpdateUrl.clear();
    m_serverUrl.clear();
    SetKelRequestData();
    StopRoutine(m_coCheckLoopKelStatus);
    m_coCheckLoopKelStatus = StartRoutine(CheckLoopKelStatus(), "CheckLoopKelStatus");
}

void KelMgr::SetKelRequestData()
{
    // Every value escaped: a country or version text from outside cannot add keys of its own.
    m_strUrl = m_requestBaseUrl + "ssn=" + net::UrlEncode(MyGlobals::SsnCode) +
               "&bundleid=" + net::UrlEncode(MyGlobals::BundleidAos) +
               "&market=" + net::UrlEncode(MyGlobals::MarketCodeGooglePlay) +
               "&version=" + net::UrlEncode(GameVersionString());
    KEL_TIMEOUT = EqualsIgnoringCase(MyGlobals::CurrentCountryCode, "KO") ? 5.0f : 15.0f;
}

Routine KelMgr::CheckLoopKelStatus()
{
    // None is how the polling below recognises that no answer has been handled yet. The server
    // address of an earlier check stays in place meanwhile; only Initialize clears it.
    m_currKelStatus = KELStatus::None;
    m_currRetryCnt = 0;
    while (true)
    {
        // With a retry count of 2 the test is "greater than 1": the counts 0 and 1 each send a
        // request, and 2 ends the check. At a timeout of 15 s, a silent service is given up after
        // about 30 s.
        if (m_currRetryCnt > KEL_STATUS_REQUEST_RETRY_COUNT - 1)
        {
            ++m_request; // the last attempt's late answer no longer counts either
            m_currKelStatus = KELStatus::Error;
            CloudAuthMgr::Instance().PopupOpen(CloudAuthMgr::PopupKind::KEL_FAIL, StringOf(kTextKelFail));
            co_return;
        }
        ++m_currRetryCnt;
        GetRequest(m_strUrl); // a late answer of the previous attempt no longer counts
        float waited = 0.0f;
        while (waited < KEL_TIMEOUT)
        {
            // Only silence is retried; an answer that failed ends the check at once. The popup is
            // opened here because Fail sets the status and shows nothing.
            if (m_currKelStatus == KELStatus::Error)
            {
                CloudAuthMgr::Instance().PopupOpen(CloudAuthMgr::PopupKind::KEL_FAIL, StringOf(kTextKelFail));
                co_return;
            }
            // Normal needs no popup, and SetKelRequestResultData has already opened the one for
            // Maintenance or Update.
            if (m_currKelStatus != KELStatus::None)
                co_return;
            waited += 1.0f;
            co_await WaitSeconds{1.0f};
        }
        log::Warn("status service: no answer in {} s", KEL_TIMEOUT);
    }
}

// Raising m_request makes every earlier attempt stale. The callback keeps its own number and is
// ignored once the two differ.
void KelMgr::GetRequest(const std::string& uri)
{
    const uint64_t attempt = ++m_request;
    net::HttpRequest request;
    request.url = uri;
    net::NetTransport& t = transport != nullptr ? *transport : net::NetTransport::Default();
    t.Request(std::move(request),
              [this, attempt, alive = m_alive](net::HttpResponse response)
              {
                  // The flag is tested first: when the object is gone, reading m_request would
                  // already be an access to freed memory.
                  if (!*alive || attempt != m_request)
                      return;
                  if (response.networkError)
                      return Fail("no answer");
                  if (response.status >= 400)
                      return Fail("an HTTP error");
                  // This body is itself valid JSON, a plain number. ParseAnswer would refuse it
                  // too, but the log would then call it unreadable instead of refused.
                  if (response.body == "-2")
                      return Fail("the service refused the request");
                  const std::optional<KELQemDataStruct> answer = ParseAnswer(response.body);
                  if (!answer)
                      return Fail("an unreadable answer");
                  // Kept before the answer is applied, so it also holds an answer that
                  // SetKelRequestResultData goes on to reject.
                  m_QemKELRequestResultData = answer;
                  SetKelRequestResultData(answer);
              });
}

// Writes the log and the status only. The player sees the failure once a running
// CheckLoopKelStatus polls the Error.
void KelMgr::Fail(const char* why)
{
    log::Warn("status service: {}", why);
    m_currKelStatus = KELStatus::Error;
}

// Known keys that are missing or null keep their defaults, while a known key of the wrong type
// rejects the whole answer. Other keys are ignored. An empty object therefore parses with Code 0,
// and it is left to SetKelRequestResultData to demand a game-server address.
std::optional<KelMgr::KELQemDataStruct> KelMgr::ParseAnswer(const std::string& text)
{
    try
    {
        const Json j = Json::parse(text);
        if (!j.is_object())
            return std::nullopt;
        KELQemDataStruct out;
        if (const auto code = j.find("Code"); code != j.end() && !code->is_null())
        {
            // A fraction such as 1.0 or a text such as "1" is refused here, not converted.
            if (!code->is_number_integer())
                return std::nullopt;
            out.Code = code->get<int>();
        }
        out.Url = Text(j, "Url");
        if (const auto g = j.find("globalMsg"); g != j.end() && !g->is_null())
        {
            if (!g->is_object())
                return std::nullopt;
            GlobalMsg msg;
            if (const auto m = g->find("maintenance"); m != g->end() && !m->is_null())
            {
                if (!m->is_object())
                    return std::nullopt;
                msg.maintenance =
                    Maintenance{Text(*m, "utcStartTime"), Text(*m, "utcEndTime"), ReadMessages(*m)};
            }
            if (const auto u = g->find("marketUpdate"); u != g->end() && !u->is_null())
            {
                if (!u->is_object())
                    return std::nullopt;
                msg.marketUpdate = MarketUpdate{ReadMessages(*u)};
            }
            out.globalMsg = msg;
        }
        return out;
    }
    catch (const std::exception&)
    {
        // Takes in malformed JSON as well as the wrong types thrown by Text and ReadMessages.
        return std::nullopt;
    }
}

// Each case validates first and changes the status or a stored address only afterwards, so a
// rejected answer leaves the earlier addresses untouched and ends as Error.
void KelMgr::SetKelRequestResultData(const std::optional<KELQemDataStruct>& answer)
{
    if (!answer)
        return Fail("no answer");
    const std::string url = answer->Url.value_or("");
    switch (answer->Code)
    {
    case 0:
    {
        const std::optional<net::Url> parsed = net::Url::Parse(url);
        const bool rel = m_eServerUrl == ZorvoNetManager::SERVER_URL::REL;
        if (!parsed || !(parsed->scheme == "wss" || (!rel && parsed->scheme == "ws")))
            return Fail("the game server's address is no usable ws or wss address");
        m_currKelStatus = KELStatus::Normal;
        m_serverUrl = url;
        return;
    }
    case 1:
    {
        std::string text;
        const std::optional<Maintenance>& m =
            answer->globalMsg ? answer->globalMsg->maintenance : std::nullopt;
        // The maintenance details are optional: without them the popup opens with an empty text.
        // The period is added only when both times are given. With the offset "+0900", 22:00 to
        // 01:30 UTC is shown as "( 07:00 ~ 10:30 )".
        if (m)
        {
            text = Pick(m->messages);
            const std::string start = m->utcStartTime.value_or(""), end = m->utcEndTime.value_or("");
            if (!start.empty() && !end.empty())
            {
                const auto from = SetUtcZeroToLocalTime(start), to = SetUtcZeroToLocalTime(end);
                // One unreadable time turns the whole answer into an error, so the player gets the
                // failure popup and not the maintenance one.
                if (!from || !to)
                    return Fail("a maintenance time that is no date-time");
                text += "\n( " + *from + " ~ " + *to + " )";
            }
        }
        m_currKelStatus = KELStatus::Maintenance;
        CloudAuthMgr::Instance().PopupOpen(CloudAuthMgr::PopupKind::KEL_MAINTENANCE, text);
        return;
    }
    case 2:
    {
        const std::optional<net::Url> parsed = net::Url::Parse(url);
        // Searching backwards from position 0 tests the prefix only. The prefix is 9 characters
        // long, so a link with nothing after it is refused.
        const bool storeLink = url.rfind("market://", 0) == 0 && url.size() > 9;
        if (!storeLink && (!parsed || parsed->scheme != "https"))
            return Fail("the store page is no https address or store link");
        // All three levels are tested because Pick's argument below dereferences them.
        const bool hasMessages =
            answer->globalMsg && answer->globalMsg->marketUpdate && answer->globalMsg->marketUpdate->messages;
        if (!hasMessages)
            return Fail("an update without its messages");
        // Stored before the popup opens, so GetStoreUpdateUrl already returns the new page by
        // then.
        m_storeUpdateUrl = url;
        CloudAuthMgr::Instance().PopupOpen(CloudAuthMgr::PopupKind::KEL_STORE_UPDATE,
                                           Pick(answer->globalMsg->marketUpdate->messages));
        m_currKelStatus = KELStatus::Update;
        return;
    }
    default:
        return Fail("an unknown status code");
    }
}

// Works on minutes of the day and drops the date, so an end time past midnight can read earlier
// than its start.
std::optional<std::string> KelMgr::SetUtcZeroToLocalTime(const std::string& utc)
{
    const std::optional<std::pair<int, int>> time = ReadDateTime(utc);
    if (!time)
        return std::nullopt;
    const int minutes = time->first * 60 + time->second;
    const std::string& offset = MyGlobals::TimezoneTime;
    if (offset.size() != 5 || (offset[0] != '+' && offset[0] != '-'))
        return HourMinute(minutes);
    // With four digits confirmed, the std::stoi calls below cannot throw.
    for (size_t i = 1; i < 5; ++i)
        if (!std::isdigit(static_cast<unsigned char>(offset[i])))
            return HourMinute(minutes);
    const int sign = offset[0] == '-' ? -1 : 1;
    // The sign applies to the hours and the minutes alike: 01:00 with "-0330" is 60 - 180 - 30 =
    // -150, which HourMinute wraps to 21:30.
    const int hours = sign * std::stoi(offset.substr(1, 2));
    const int mins = sign * std::stoi(offset.substr(3, 2));
    return HourMinute(minutes + hours * 60 + mins);
}

// Sends the address that Initialize built, without rebuilding it. A running check is left alone,
// since a second loop would reset its status and retry count.
void KelMgr::ResumeCheck()
{
    if (!IsKelEnvironment() || IsChecking())
        return;
    m_coCheckLoopKelStatus = StartRoutine(CheckLoopKelStatus(), "CheckLoopKelStatus");
}

void KelMgr::CheckLobbyState(bool bLobbyStatus)
{
    if (!IsKelEnvironment())
        return;
    const bool running = m_coCheckLobbyStatus.IsValid() && IsRoutineRunning(m_coCheckLobbyStatus);
    if (bLobbyStatus)
    {
        // A running routine is kept, so moving between states 0 and 3 does not restart its wait.
        if (!running)
            m_coCheckLobbyStatus = StartRoutine(CoCheckLobbyState(), "CoCheckLobbyState");
    }
    else if (running)
    {
        // Stops only the periodic routine; a status check it has already started runs on to its
        // end.
        StopRoutine(m_coCheckLobbyStatus);
        m_coCheckLobbyStatus = {};
    }
}

void KelMgr::EVENT_UI_STATE(int inState)
{
    // Must be set before CheckLobbyState, because the routine started there tests it as its loop
    // condition.
    m_curState = inState;
    Instance().CheckLobbyState(inState == 0 || inState == 3);
}

Routine KelMgr::CoCheckLobbyState()
{
    constexpr float step = 60.0f;
    while (m_curState == 0 || m_curState == 3)
    {
        float waited = 0.0f;
        // The wait comes first: three steps of 60 s pass before a check, and the extra second
        // below makes a round about 181 s.
        do
        {
            waited += step;
            co_await WaitSeconds{step};
        } while (waited < LOBBY_KEL_STATUS_CHECK_LOOP_TIME);
        if (!IsChecking())
            m_coCheckLoopKelStatus = StartRoutine(CheckLoopKelStatus(), "CheckLoopKelStatus");
        co_await WaitSeconds{1.0f};
    }
    // Clears the handle when the loop ends by itself; CheckLobbyState does the same when it stops
    // the routine.
    m_coCheckLobbyStatus = {};
}
} // namespace zorvo
