#pragma once
// Tools for developers that a scene may carry; they exist only in developer builds (ZORVO_DEVELOPER).
// kHasDeveloperTools says whether this build has them.
//
//   CheatButtonCtrl    a button raising the bus event strCheatEventName; shown in the lane's modes its
//                      flags name (training, PvP or death match, event modes), and on PvP turns
//                      (EVENT_TURN_ACTIVE_PVP): on the local turn, on the rival's only with
//                      ActivateRivalTurn
//   IngameCheatMgr     hides its cheat buttons when enabled; Strike pushes every pin
//                      (EVENT_INGAME_PIN_ADDFORCE), Win / Lose / Draw ask the server to end the match
//                      (EVENT_NET_SEND_NT_GAME_CHEAT_WIN, _LOSE, _DRAW; the server refuses them unless it
//                      runs in developer mode)
//   DebugLogDisplayMgr EVENT_UI_DISPLAY_LOG(text) shows the text
//   WyHUDFPS           frames per second every updateInterval (0.5 s): "{0:F1}", red below 10,
//                      yellow below 30, white otherwise
//   OperationToolMgr   shows "abcdefg" with its rect sized to the text
//   UICoordinateTest   logs its rect's point on the canvas every physics step
//   TransformTest      moves its transform one unit along local x every frame
//   TestButton         goes back to the title
//   AwakeTest          logs a line when created
// The lane's mode lives in the match code, above this folder: CheatButtonCtrl::hooks. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <vector>

namespace zorvo
{
#ifdef ZORVO_DEVELOPER
constexpr bool kHasDeveloperTools = true;

class CheatButtonCtrl : public Component
{
    ZORVO_CLASS(CheatButtonCtrl, Component)

public:
    struct Hooks
    {
        std::function<bool()> isTrain;           // ZorvoLaneMaster.IsTrain
        std::function<bool()> isPVPOrDeathMatch; // ZorvoLaneMaster.IsPVPOrDeathMatch
        std::function<bool()> isEventMode;       // ZorvoLaneMaster.IsEventMode
    };
    static Hooks hooks;

    Handle<SceneObject> m_objButton; // its own object when unset
    bool ActivateWhenTrain = false;
    bool ActivateWhenPVP = false;
    bool ActivateRivalTurn = false;
    bool ActivateWhenEVENT = false;
    std::string strCheatEventName;

    void OnClick();
    void EVENT_TURN_ACTIVE_PVP(bool localTurn);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    SceneObject* Button();
};

class IngameCheatMgr : public Component
{
    ZORVO_CLASS(IngameCheatMgr, Component)

public:
    std::vector<Handle<SceneObject>> m_arrCheatButtons;

    void OnClick_Strike();
    void OnClick_Win();
    void OnClick_Lose();
    void OnClick_Draw();

protected:
    void OnEnable() override;
};

class DebugLogDisplayMgr : public Component
{
    ZORVO_CLASS(DebugLogDisplayMgr, Component)

public:
    Handle<ui::Text> m_text;
    void EVENT_UI_DISPLAY_LOG(const std::string& strLog);

protected:
    void Awake() override;
    void OnDestroy() override;
};

class WyHUDFPS : public Component
{
    ZORVO_CLASS(WyHUDFPS, Component)

public:
    float updateInterval = 0.5f;
    Handle<ui::Text> textFPS;
    float accum = 0.0f;
    int frames = 0;
    float timeleft = 0.0f;

protected:
    void Start() override;
    void Update() override;
};

class OperationToolMgr : public Component
{
    ZORVO_CLASS(OperationToolMgr, Component)

public:
    Handle<ui::RectTransform> m_textRectTans;
    Handle<ui::Text> m_text;

protected:
    void Start() override;
};

class UICoordinateTest : public Component
{
    ZORVO_CLASS(UICoordinateTest, Component)

public:
    Handle<ui::RectTransform> m_rectTransform;
    Handle<ui::RectTransform> m_rectTransform2; // not used
    Handle<SceneObject> m_transform;            // not used
    Handle<render::Camera> m_camera;
    Handle<ui::Canvas> m_canvas;

protected:
    void FixedUpdate() override;
};

class TransformTest : public Component
{
    ZORVO_CLASS(TransformTest, Component)

public:
    Handle<SceneObject> m_trans;

protected:
    void OnEnable() override;

private:
    Routine Move();
};

class TestButton : public Component
{
    ZORVO_CLASS(TestButton, Component)

public:
    void OnClick();
};

class AwakeTest : public Component
{
    ZORVO_CLASS(AwakeTest, Component)

protected:
    void Awake() override;
};
#else
constexpr bool kHasDeveloperTools = false;
#endif
} // namespace zorvo
