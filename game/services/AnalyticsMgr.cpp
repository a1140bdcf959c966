/*
 * Picks the names of sign-in and play events, decides whether each may go out, and passes it on
 * with its text parameters. The event methods choose a name and call SendLogEvent or
 * SendLogManyParamEvent; these ask Pass, build the parameters and hand them through Emit to the
 * sink. What was sent is remembered in the preferences under the event's name. The play events
 * read m_uCurrentPlayCnt and the purchase event m_eConsumeItemType, so callers must set these
 * first.
 */
#include "game/services/AnalyticsMgr.h"

#include "engine/core/Log.h"
#include "engine/platform/XdgDirs.h"
#include "game/core/AuthPlatformType.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sys/utsname.h>

namespace zorvo
{
namespace
{
// The hardware name uname reports, such as "x86_64", or a fixed word when the call fails.
std::string DeviceText()
{
    utsname u{};
    return ::uname(&u) == 0 ? std::string(u.machine) : "desktop";
}
std::string OsText()
{
    utsname u{};
    return ::uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : "linux";
}

// The default sink. Without a state folder the event is dropped silently. A folder that cannot be
// created does not throw, since the error goes into ec; it shows up as the failed open further
// down.
void AppendLine(const std::string& name, const AnalyticsMgr::Params& params)
{
    const auto state = platform::XdgBaseDir("XDG_STATE_HOME", ".local/state");
    if (!state)
        return;
    const std::filesystem::path dir = *state / "zorvo-bowling";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    nlohmann::ordered_json line;
    line["event"] = name;
    // Starts as an object so that an event without parameters is written as {} and not as null,
    // for example {"event":"ITEM_01","params":{}}.
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params)
        p[key] = value;
    line["params"] = p;
    std::ofstream out(dir / "analytics.jsonl", std::ios::app);
    if (!out)
    {
        log::Warn("analytics: the event file cannot be written");
        return;
    }
    // dump() without an indent escapes line breaks inside values, which keeps each event on one
    // line of the file.
    out << line.dump() << '\n';
}
} // namespace

AnalyticsMgr::AnalyticsMgr() : sink(AppendLine) {}

AnalyticsMgr& AnalyticsMgr::Instance()
{
    static AnalyticsMgr manager;
    return manager;
}

std::string AnalyticsMgr::LoginName()
{
    switch (static_cast<AuthPlatformType>(PrefsMgr::Instance().GetAuthType()))
    {
    case AuthPlatformType::Facebook:
        return "Facebook";
    case AuthPlatformType::Gamecenter:
        return "Gamecenter";
    case AuthPlatformType::Google:
        return "Google";
    default:
        return "Guest";
    }
}

bool AnalyticsMgr::Pass(bool oneTime, const std::string& eventName)
{
    PrefsMgr& prefs = PrefsMgr::Instance();
    if (oneTime && prefs.HasKey(eventName))
        return false;
    // Repeatable events are marked too, so a name sent once as repeatable no longer passes as
    // one-time. The mark is set before the sink runs: an event the sink fails to write still
    // counts as sent.
    prefs.SetString(eventName, "1");
    return true;
}

void AnalyticsMgr::Emit(const std::string& name, const Params& params)
{
    if (sink)
        sink(name, params);
}

void AnalyticsMgr::SendLogManyParamEvent(bool bIsOneTimeEvent, const std::string& eventName, bool bLogin,
                                         const std::string& playResult)
{
    if (!Pass(bIsOneTimeEvent, eventName))
        return;
    Params params;
    if (bLogin || !playResult.empty())
        params.emplace_back("login", LoginName());
    params.emplace_back("country", MyGlobals::CurrentCountryCode);
    params.emplace_back("device", DeviceText());
    params.emplace_back("os", OsText());
    if (!playResult.empty())
        params.emplace_back("result", playResult);
    Emit(eventName, params);
}

void AnalyticsMgr::SendLogEvent(bool bIsOneTimeEvent, const std::string& eventName,
                                const std::string& paramName, const std::string& value)
{
    if (!Pass(bIsOneTimeEvent, eventName))
        return;
    Params params;
    if (!paramName.empty())
        params.emplace_back(paramName, value);
    Emit(eventName, params);
}

void AnalyticsMgr::SendAttributionLogEvent(bool bIsOneTimeEvent, const std::string& eventName)
{
    // The attribution service's tokens are configuration; the desktop has none, so nothing is tracked.
    (void)bIsOneTimeEvent;
    (void)eventName;
}

// Each platform has its own one-time name, so a guest who later signs in with Facebook sends one
// event for each.
void AnalyticsMgr::SendEventLogin()
{
    switch (static_cast<AuthPlatformType>(PrefsMgr::Instance().GetAuthType()))
    {
    case AuthPlatformType::Facebook:
        SendLogManyParamEvent(true, "Ev_Login_1_2_1", true, "");
        break;
    case AuthPlatformType::Google:
    case AuthPlatformType::Gamecenter:
        SendLogManyParamEvent(true, "Ev_Login_1_3_1", true, "");
        break;
    default:
        SendLogManyParamEvent(true, "Ev_Login_1_1_1", true, "");
        break;
    }
}

void AnalyticsMgr::RankEvent()
{
    // The rank milestones need the league standing, which the lobby's league screens bring.
}

void AnalyticsMgr::RankEventAttribution()
{
    SendAttributionLogEvent(true, "Rank_01_adj");
}

void AnalyticsMgr::GameStartEndEvent(int iSelectedID, bool bStart)
{
    // The spare stage needs its own names because 10302 % 10000 would otherwise give tour 302.
    if (iSelectedID == kSpareStage)
        return SendLogEvent(false, bStart ? "EventStart_01" : "EventEnd_01");
    // The remainder is the tour's number: stage 10003 starts as "TourStart_03". The 0 is a fixed
    // part of the name, not padding, so stage 10012 gives "TourStart_012".
    SendLogEvent(false,
                 (bStart ? "TourStart_0" : "TourEnd_0") + std::to_string(iSelectedID % DIVIDE_STAGE_NUM));
}

void AnalyticsMgr::FrameEvent(int iSelectedID, int iFrame, bool bMyTurn)
{
    if (!bMyTurn || iSelectedID == kSpareStage || m_uCurrentPlayCnt < 1 || m_uCurrentPlayCnt > 3)
        return;
    // Stage 10002, play 3, frame 5 gives "Frame_2_3_5"; each such combination is sent once.
    SendLogEvent(true, "Frame_" + std::to_string(iSelectedID % DIVIDE_STAGE_NUM) + "_" +
                           std::to_string(m_uCurrentPlayCnt) + "_" + std::to_string(iFrame));
}

void AnalyticsMgr::TimeOverEvent(int iSelectedID, int tour, bool localTurn)
{
    // Here the number is the caller's tour, not one worked out from the stage id.
    if (localTurn && iSelectedID != kSpareStage)
        SendLogEvent(false, "TimeOver_0" + std::to_string(tour));
}

void AnalyticsMgr::PlayEndResultPopup(int iSelectedID, const std::string& strGameResult)
{
    // Only stage 10001 on its first play. The name differs from the "PlayEnd_1_1" that
    // PlayEndEvent sends for the same match, so neither one-time mark blocks the other.
    if (iSelectedID == DIVIDE_STAGE_NUM + 1 && m_uCurrentPlayCnt == 1)
        SendLogManyParamEvent(true, "PlayEnd_1", true, strGameResult);
}

void AnalyticsMgr::PlayEndEvent(int iSelectedID, const std::string& strGameResult)
{
    if (iSelectedID == kSpareStage || m_uCurrentPlayCnt < 1 || m_uCurrentPlayCnt > 3)
        return;
    const std::string name =
        "PlayEnd_" + std::to_string(iSelectedID % DIVIDE_STAGE_NUM) + "_" + std::to_string(m_uCurrentPlayCnt);
    // The first play carries the full set with login, country and device; plays 2 and 3 carry only
    // the result, as in "PlayEnd_2_3" for stage 10002's third play.
    if (m_uCurrentPlayCnt == 1)
        SendLogManyParamEvent(true, name, true, strGameResult);
    else
        SendLogEvent(true, name, "result", strGameResult);
}

void AnalyticsMgr::ConsumeItemBuyEvent()
{
    if (m_eConsumeItemType == 1)
        SendLogEvent(false, "ITEM_01");
    else if (m_eConsumeItemType == 2)
        SendLogEvent(false, "ITEM_02");
    // Cleared whether or not an event went out, so one press of the button counts at most once and
    // the next purchase must set the type again.
    m_eConsumeItemType = 0;
}
} // namespace zorvo
