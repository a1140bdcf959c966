#pragma once
// The title scene's loading bar and the rule that lets the lobby scene in.
//
// One second after each enable the bar starts from 0 with every flag cleared. The bar chases
// m_fTargetProgress: each frame the shown value closes min(5 x frame time, 1) of the gap, and at
// 0.99 it counts as full (m_bSceneLoadDone). The target grows with the loading steps of sign-in,
// server tables and the network session:
//
//   EVENT_TITLE_LOADING_PROGRESS_START()   the bar shows, target 0.05 (also done by the title itself
//                                          when the sign-in shows no platform login buttons)
//   EVENT_TITLE_LOADING_PROGRESS(float)    target += the amount
//   EVENT_TITLE_LOAD_LOBBY_SCENE()         the lobby scene starts loading, held at 0.9
//   EVENT_CONNECT_RESULT(bool)             true: connected (false changes nothing)
//   EVENT_NET_ENTER_ALLOWED()              the lobby was joined
//   EVENT_SET_SERVER_VERSION()             the version label shows the app's version
//
// The lobby scene replaces the title once it has loaded, the connection stands and the bar is full
// (then the "Resource_02" and engine start events), and the lobby has been joined (target + 1).
// The scene builds when it is let in: loading in the background is its preparation, which ends
// within a frame.
//
// The status line (our own) says what the title waits for: sign-in, the server, the lobby.
// Sign-in and analytics belong to the account services, above this folder: `hooks`. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace zorvo
{
class TitleSceneMgr : public Component
{
    ZORVO_CLASS(TitleSceneMgr, Component)

public:
    struct Hooks
    {
        std::function<bool()> isShowingLoginButtons; // the sign-in manager's platform buttons
        std::function<void()> releaseUnusedResources;
    };
    static Hooks hooks;

    static constexpr int kTextPercent = 13201; // the bar's "{0}%" ("N%" while no table is loaded)
    // The status line's texts (built-in English while no table is loaded).
    static constexpr int kTextConnecting = 13501;
    static constexpr int kTextJoining = 13502;
    static constexpr int kTextLoading = 13503;
    static constexpr int kTextEntering = 13504;
    static constexpr int kTextNoConnection = 13505;
    static constexpr int kTextSignIn = 13506;
    static constexpr float kStartDelay = 1.0f; // seconds after an enable
    static constexpr float kFullAt = 0.99f;    // the shown value that counts as a full bar
    static constexpr float kChaseRate = 5.0f;  // of the gap per second
    static constexpr float kHeldAt = 0.9f;     // a withheld scene load stops there
    static constexpr float kStartTarget = 0.05f;

    Handle<ui::Text> textVersion;
    std::string m_strLobbySceneName = "02.main new";
    Handle<SceneObject> m_objRoot;
    Handle<ui::Text> m_textProgress;
    Handle<ui::Image> m_imageProgress;   // may be absent
    Handle<ui::Slider> m_sliderProgress; // may be absent
    float m_fTargetProgress = 0.0f;
    bool m_bNetworkConnected = false;
    bool m_bSceneLoadDone = false;
    bool m_bNetLobbyJoined = false;
    Handle<ui::Text> statusText; // what the title waits for; may be absent

    // The bar's value now, and the lobby load's progress (0 before it started, 0.9 held, 1 let in).
    float ShownProgress() const { return m_fShown; }
    float LobbyLoadProgress() const { return m_fLobbyLoad; }
    // The status line's text for the current flags.
    std::string StatusText() const;

    void EVENT_TITLE_LOADING_PROGRESS_START();
    void EVENT_TITLE_LOADING_PROGRESS(float fProgress);
    void EVENT_TITLE_LOAD_LOBBY_SCENE();
    void EVENT_CONNECT_RESULT(bool isSuccess);
    void EVENT_NET_ENTER_ALLOWED();
    void EVENT_SET_SERVER_VERSION();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Routine DelayedActivation();
    Routine Bar();
    Routine LoadLobby();
    void ShowBar(float value);
    void ShowStatus();

    float m_fShown = 0.0f;
    float m_fLobbyLoad = 0.0f;
    bool m_bStarted = false; // PROGRESS_START seen since the last activation
    bool m_bConnectFailed = false;
    RoutineHandle m_activation;
    RoutineHandle m_bar;
    RoutineHandle m_lobby;
};
} // namespace zorvo
