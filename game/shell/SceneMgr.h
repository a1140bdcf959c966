#pragma once
// The logo scene's component: the desktop's locale, time zone and country once per run, then, after
// m_fDelay seconds, the scene named m_strSceneName (the title) through Transition.LoadLevel. A logo
// scene without a next scene name stays on the logo.
//
// Created: the leaving routine starts (when a next scene is named), then the push-messaging manager
//          is made sure of; the start-up locale query runs once per run (MyGlobals.TimezoneTime,
//          Timezone, CurrentCountryCode, the one-time event "Ev_Start_1").
// Started: the language code (MyGlobals.CurrentLanguageCode; it stays "en" when the desktop names
//          none), then the analytics managers, when a language was found.
// Destroyed (with the logo scene): the one-time event "Ev_Start_2".
//
// The events go through the analytics manager (one-time, without the login parameter). The push
// sign-up has no service on the desktop (`hooks.ensurePushManager`, empty). Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/platform/DesktopServices.h"

#include <functional>
#include <string>

namespace zorvo
{
class SceneMgr : public Component
{
    ZORVO_CLASS(SceneMgr, Component)

public:
    struct Hooks
    {
        std::function<void()> ensurePushManager;
        std::function<platform::LocaleInfo()> queryLocale; // platform::QueryLocale when absent
    };
    static Hooks hooks;
    // Whether this run's start-up locale query has been made (tests set it back).
    static inline bool s_localeQueried = false;

    std::string m_strSceneName; // scene data: the next scene
    float m_fDelay = 0.0f;      // scene data: seconds shown before leaving

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine Leave();
    static platform::LocaleInfo Locale();
};
} // namespace zorvo
