/*
 * Turns a few connection and support moments into named events and passes them to the sink that
 * AnalyticsMgr holds, reading the account and profile values at the moment of sending.
 * SendEventGameServerErr and SendEventNetworkErr share a flag in PrefsMgr: the first sets it, the
 * second sends only when it is set and then clears it, so several errors in a row lead to one
 * later report.
 */
#include "game/services/EngineAnalyticsMgr.h"

#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/data/ZorvoNetData.h"
#include "game/services/AnalyticsMgr.h"
#include "game/services/CloudAuthMgr.h"

#include <sys/utsname.h>

namespace zorvo
{
namespace
{
// Without a sink the event is dropped silently, but callers still change the stored flag.
void Send(const std::string& name, const AnalyticsMgr::Params& params)
{
    if (AnalyticsMgr::Instance().sink)
        AnalyticsMgr::Instance().sink(name, params);
}
std::string AccountId()
{
    return CloudAuthMgr::Instance().GetAccountID();
}
std::string ProfileId()
{
    return ZorvoNetData::Static ? ZorvoNetData::PROFILE().id : std::string();
}
std::string ProfileName()
{
    return ZorvoNetData::Static ? ZorvoNetData::PROFILE().name : std::string();
}
// uname returns 0 on success; otherwise the fixed name stands in.
std::string DeviceModel()
{
    utsname u{};
    return ::uname(&u) == 0 ? std::string(u.machine) : std::string("desktop");
}
} // namespace

EngineAnalyticsMgr& EngineAnalyticsMgr::Instance()
{
    static EngineAnalyticsMgr manager;
    return manager;
}

void EngineAnalyticsMgr::SendEventGameServerErr()
{
    Send("GameServerErr", {{"UID", AccountId()}});
    PrefsMgr::Instance().SetInt(PrefsMgr::strNetworkError, 1);
}

void EngineAnalyticsMgr::SendEventNetworkErr()
{
    // A flag that was never stored reads as 0, so nothing is sent.
    if (PrefsMgr::Instance().GetInt(PrefsMgr::strNetworkError, 0) != 1)
        return;
    Send("NetworkErr", {{"UID", AccountId()}});
    PrefsMgr::Instance().SetInt(PrefsMgr::strNetworkError, 0);
}

void EngineAnalyticsMgr::SendEventNetworkTitleErr()
{
    utsname u{};
    const bool named = ::uname(&u) == 0;
    Send("NetworkTitleErr", {{"Device", named ? u.machine : "desktop"},
                             {"Os", named ? std::string(u.sysname) + " " + u.release : "linux"},
                             {"Country", MyGlobals::CurrentCountryCode}});
}

void EngineAnalyticsMgr::SendEvent()
{
    Send("VopEvent", {{"UID", ProfileId()}, {"Country", "KR"}, {"Lang", "ko"}});
}

void EngineAnalyticsMgr::SendEvent2()
{
    Send("VopEvent2", {{"Name", ProfileName()}, {"deviceModel", DeviceModel()}});
}

void EngineAnalyticsMgr::SendEvent3()
{
    Send("VopEvent", {{"Login", ProfileId()}});
}
} // namespace zorvo
