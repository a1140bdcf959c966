/*
 * Collects the desktop's locale, sends the start-up events and leaves for the next scene after a
 * delay. Awake starts the timed leave and stores time zone and country; Start stores the language
 * and brings up the analytics managers.
 */
#include "game/shell/SceneMgr.h"

#include "game/core/LogMgr.h"
#include "game/core/MyGlobals.h"
#include "game/services/AnalyticsMgr.h"
#include "game/services/EngineAnalyticsMgr.h"
#include "game/shell/Transition.h"

namespace zorvo
{
ZORVO_CLASS_INFO(SceneMgr)

SceneMgr::Hooks SceneMgr::hooks;

namespace
{
// A start-up event: once per installation, without the login parameter.
void SendOneTimeEvent(const std::string& eventName)
{
    AnalyticsMgr::Instance().SendLogManyParamEvent(true, eventName, false, "");
}
} // namespace

platform::LocaleInfo SceneMgr::Locale()
{
    return hooks.queryLocale ? hooks.queryLocale() : platform::QueryLocale();
}

void SceneMgr::Awake()
{
    if (!m_strSceneName.empty())
        StartRoutine(Leave(), "Leave");
    if (hooks.ensurePushManager)
        hooks.ensurePushManager();

    if (!s_localeQueried)
    {
        // The flag is static, so a second instance in the same run neither reads the time zone
        // again nor sends the event.
        s_localeQueried = true;
        const platform::LocaleInfo locale = Locale();
        MyGlobals::TimezoneTime = locale.timeZoneTime;
        MyGlobals::Timezone = locale.timeZone;
        // An empty country code must not wipe the value MyGlobals already has.
        if (!locale.countryCode.empty())
            MyGlobals::CurrentCountryCode = locale.countryCode;
        SendOneTimeEvent("Ev_Start_1");
    }
}

void SceneMgr::Start()
{
    // Asked again on each Start: s_localeQueried guards only the block in Awake.
    const platform::LocaleInfo locale = Locale();
    if (locale.languageCode.empty())
        return; // "en" stays; the analytics managers are made on their first use
    MyGlobals::CurrentLanguageCode = locale.languageCode;
    LogMgr::Instance().LogFormat("SceneMgr: language {}", locale.languageCode);
    AnalyticsMgr::Initialize();
    EngineAnalyticsMgr::Initialize();
}

void SceneMgr::OnDestroy()
{
    SendOneTimeEvent("Ev_Start_2");
}

Routine SceneMgr::Leave()
{
    co_await WaitSeconds{m_fDelay};
    Transition::LoadLevel(m_strSceneName);
}
} // namespace zorvo
