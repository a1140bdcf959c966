/*
 * Runs the title screen from its first second to the move into the lobby scene. Broadcast events
 * set flags and raise a target; one routine makes the bar follow that target, and another holds
 * the lobby scene back until the flags allow it. The two meet only in shared members: the bar
 * routine sets m_bSceneLoadDone once the bar is full, and the lobby routine waits on it together
 * with the network flags. The status line is redrawn after the flags change.
 */
#include "game/shell/TitleSceneMgr.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/GameVersion.h"
#include "game/core/LogMgr.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoTableManager.h"
#include "game/services/AnalyticsMgr.h"
#include "game/services/EngineAnalyticsMgr.h"

#include <algorithm>
#include <cmath>

namespace zorvo
{
// looked up by name: keep as written
// clang-format off
ZORVO_CLASS_INFO(TitleSceneMgr,
                 ZORVO_HANDLER(EVENT_TITLE_LOADING_PROGRESS_START)
                 ZORVO_HANDLER(EVENT_TITLE_LOADING_PROGRESS)
                 ZORVO_HANDLER(EVENT_TITLE_LOAD_LOBBY_SCENE)
                 ZORVO_HANDLER(EVENT_CONNECT_RESULT)
                 ZORVO_HANDLER(EVENT_NET_ENTER_ALLOWED)
                 ZORVO_HANDLER(EVENT_SET_SERVER_VERSION))
// clang-format on

TitleSceneMgr::Hooks TitleSceneMgr::hooks;

void TitleSceneMgr::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void TitleSceneMgr::Start()
{
    // Calling an empty std::function throws, so an unset hook is tested for first.
    if (hooks.releaseUnusedResources)
        hooks.releaseUnusedResources();
}

void TitleSceneMgr::OnEnable()
{
    // An enable during the delay replaces the pending activation, so the second is counted again
    // from the latest enable.
    StopRoutine(m_activation);
    m_activation = StartRoutine(DelayedActivation(), "DelayedActivation");
}

void TitleSceneMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
    StopAllRoutines();
}

Routine TitleSceneMgr::DelayedActivation()
{
    co_await WaitSeconds{kStartDelay};
    // The reset has to come before the EVENT_TITLE_LOADING_PROGRESS_START call below, which sets
    // m_bStarted and the 0.05 target; the other way round both would be wiped.
    m_fTargetProgress = 0.0f;
    ShowBar(0.0f);
    m_bNetworkConnected = false;
    m_bSceneLoadDone = false;
    m_bNetLobbyJoined = false;
    m_bStarted = false;
    m_bConnectFailed = false;
    StopRoutine(m_bar);
    m_bar = StartRoutine(Bar(), "Bar");
    // With the hook unset or no buttons showing, the bar starts at once. Otherwise m_bStarted
    // stays false and the status line asks for sign-in until the start event is broadcast.
    if (!(hooks.isShowingLoginButtons && hooks.isShowingLoginButtons()))
        EVENT_TITLE_LOADING_PROGRESS_START();
    ShowStatus();
}

Routine TitleSceneMgr::Bar()
{
    m_fShown = 0.0f;
    while (true)
    {
        // While the target stays below 0.99 the loop keeps running, so the loading steps must add
        // up to more than that. With a target of 1 and frames of 0.1 s, each step halves the gap:
        // 0.5, 0.75 and so on to 0.984 and 0.992, full after seven steps.
        if (m_fShown >= kFullAt)
        {
            m_fShown = 1.0f;
            ShowBar(1.0f);
            m_bSceneLoadDone = true;
            ShowStatus();
            co_return;
        }
        const float blend = std::min(Runtime::Current().GetClock().DeltaTime() * kChaseRate, 1.0f);
        m_fShown += (m_fTargetProgress - m_fShown) * blend;
        ShowBar(m_fShown);
        co_await NextTick{};
    }
}

Routine TitleSceneMgr::LoadLobby()
{
    Runtime& runtime = Runtime::Current();
    // Returning here ends the routine, so a later EVENT_TITLE_LOAD_LOBBY_SCENE can start a new
    // attempt.
    if (!runtime.HasSceneBuilder(m_strLobbySceneName))
    {
        log::Error("title: no lobby scene named '{}'", m_strLobbySceneName);
        co_return;
    }
    // The scene is prepared in the background and held back from activation.
    m_fLobbyLoad = 0.0f;
    co_await NextTick{};
    m_fLobbyLoad = kHeldAt;
    // The condition reads both members afresh, so the connection and the full bar may come in
    // either order.
    co_await WaitUntil{[this] { return m_bNetworkConnected && m_bSceneLoadDone; }};
    AnalyticsMgr::Instance().SendLogManyParamEvent(true, "Resource_02", true, "");
    EngineAnalyticsMgr::Instance().SendEvent3();
    // The start events above do not depend on the join. If EVENT_NET_ENTER_ALLOWED came early, its
    // flag is already set and this condition already holds.
    co_await WaitUntil{[this] { return m_bNetLobbyJoined; }};
    m_fTargetProgress += 1.0f;
    m_fLobbyLoad = 1.0f;
    LogMgr::Instance().LogFormat("TitleSceneMgr: entering {}", m_strLobbySceneName);
    runtime.LoadScene(m_strLobbySceneName, LoadSceneMode::Single);
}

void TitleSceneMgr::ShowBar(float value)
{
    if (ui::Image* image = m_imageProgress.Get())
        image->SetFillAmount(value);
    if (ui::Slider* slider = m_sliderProgress.Get())
        slider->SetValue(value, false);
    if (ui::Text* text = m_textProgress.Get())
    {
        // Rounds to the nearest whole percent, so 0.456 shows as 46. An empty string from the
        // table falls back to the built-in form just as a missing table does.
        const int percent = static_cast<int>(std::lround(value * 100.0f));
        const std::string table = ZorvoTableManager::Static
                                      ? ZorvoTableManager::Static->GetString(kTextPercent, Value(percent))
                                      : "";
        text->SetText(table.empty() ? std::to_string(percent) + "%" : table);
    }
}

std::string TitleSceneMgr::StatusText() const
{
    // The string table's line, or the built-in one before the tables are loaded.
    const auto line = [](int id, const char* fallback)
    {
        std::string text =
            ZorvoTableManager::Static ? ZorvoTableManager::Static->GetString(id) : std::string();
        return text.empty() ? std::string(fallback) : text;
    };
    // The first match wins, so the tests run from the furthest stage back to the earliest. Joined
    // with the bar still short of full gives the loading line. The connected test stands before
    // the failure test because a success does not clear m_bConnectFailed: a failed attempt
    // followed by a good one shows the joining line.
    if (!m_bStarted)
        return line(kTextSignIn, "Sign in to play");
    if (m_bSceneLoadDone && m_bNetLobbyJoined)
        return line(kTextEntering, "Entering the lobby...");
    if (m_bNetLobbyJoined)
        return line(kTextLoading, "Loading...");
    if (m_bNetworkConnected)
        return line(kTextJoining, "Joining the lobby...");
    if (m_bConnectFailed)
        return line(kTextNoConnection, "No connection to the game server");
    return line(kTextConnecting, "Connecting to the game server...");
}

void TitleSceneMgr::ShowStatus()
{
    if (ui::Text* text = statusText.Get())
        text->SetText(StatusText());
}

void TitleSceneMgr::EVENT_TITLE_LOADING_PROGRESS_START()
{
    if (SceneObject* root = m_objRoot.Get())
        root->SetActive(true);
    ShowBar(0.0f);
    // Assigned, not added, so amounts received before the start are dropped; a following step of
    // 0.1 makes the target 0.15.
    m_fTargetProgress = kStartTarget;
    m_bStarted = true;
    ShowStatus();
}

void TitleSceneMgr::EVENT_TITLE_LOADING_PROGRESS(float fProgress)
{
    m_fTargetProgress += fProgress;
}

void TitleSceneMgr::EVENT_TITLE_LOAD_LOBBY_SCENE()
{
    if (m_lobby.IsValid() && IsRoutineRunning(m_lobby))
        return; // one load of the lobby at a time
    m_lobby = StartRoutine(LoadLobby(), "LoadLobby");
}

void TitleSceneMgr::EVENT_CONNECT_RESULT(bool isSuccess)
{
    if (isSuccess)
        m_bNetworkConnected = true;
    else
        m_bConnectFailed = true;
    ShowStatus();
}

void TitleSceneMgr::EVENT_NET_ENTER_ALLOWED()
{
    m_bNetLobbyJoined = true;
    ShowStatus();
}

void TitleSceneMgr::EVENT_SET_SERVER_VERSION()
{
    if (ui::Text* text = textVersion.Get())
        text->SetText(GameVersionString());
}
} // namespace zorvo
