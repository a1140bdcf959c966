/*
 * Implements the developer builds' scene tools: cheat buttons, on-screen text such as the log line
 * and frame rate, and small test components. The cheat tools mostly just broadcast a bus event and
 * leave the effect to its listeners. CheatButtonCtrl decides its visibility twice, from the lane
 * hooks when enabled and from the turn event during PvP. Widgets are held as handles that may be
 * unset, so they are checked before use.
 */
#include "game/shell/DeveloperTools.h"

#ifdef ZORVO_DEVELOPER
#include "engine/core/Runtime.h"
#include "game/core/LogMgr.h"
#include "game/core/WyEventListener.h"
#include "game/shell/Transition.h"

#include <fmt/format.h>

namespace zorvo
{
ZORVO_CLASS_INFO(CheatButtonCtrl, ZORVO_HANDLER(EVENT_TURN_ACTIVE_PVP))
ZORVO_CLASS_INFO(IngameCheatMgr)
ZORVO_CLASS_INFO(DebugLogDisplayMgr, ZORVO_HANDLER(EVENT_UI_DISPLAY_LOG))
ZORVO_CLASS_INFO(WyHUDFPS)
ZORVO_CLASS_INFO(OperationToolMgr)
ZORVO_CLASS_INFO(UICoordinateTest)
ZORVO_CLASS_INFO(TransformTest)
ZORVO_CLASS_INFO(TestButton)
ZORVO_CLASS_INFO(AwakeTest)

CheatButtonCtrl::Hooks CheatButtonCtrl::hooks;

namespace
{
// An unset hook counts as "no", so with no lane code attached the button stays hidden.
bool Ask(const std::function<bool()>& f)
{
    return f && f();
}
} // namespace

SceneObject* CheatButtonCtrl::Button()
{
    // Fills in the component's own object on first use, so later calls return the same handle.
    if (!m_objButton)
        m_objButton = &GetSceneObject();
    return m_objButton.Get();
}

void CheatButtonCtrl::Awake()
{
    // Registered from Awake to OnDestroy rather than per enable, because the button this component
    // hides may be its own object.
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void CheatButtonCtrl::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void CheatButtonCtrl::OnEnable()
{
    // A mode counts only together with its own flag: in training with just ActivateWhenPVP set,
    // the button is hidden.
    const bool show = (Ask(hooks.isTrain) && ActivateWhenTrain) ||
                      (Ask(hooks.isPVPOrDeathMatch) && ActivateWhenPVP) ||
                      (Ask(hooks.isEventMode) && ActivateWhenEVENT);
    if (SceneObject* button = Button())
        button->SetActive(show);
}

void CheatButtonCtrl::EVENT_TURN_ACTIVE_PVP(bool localTurn)
{
    if (!ActivateWhenPVP)
        return;
    SceneObject* button = Button();
    if (!button)
        return;
    // On the rival's turn with ActivateRivalTurn set, nothing changes: the button keeps the state
    // it had.
    if (localTurn)
        button->SetActive(true);
    else if (!ActivateRivalTurn)
        button->SetActive(false);
}

void CheatButtonCtrl::OnClick()
{
    if (!strCheatEventName.empty())
        WyEventListener::Broadcast(strCheatEventName);
}

void IngameCheatMgr::OnEnable()
{
    for (const Handle<SceneObject>& h : m_arrCheatButtons)
        if (SceneObject* o = h.Get())
            o->SetActive(false);
}

void IngameCheatMgr::OnClick_Strike()
{
    WyEventListener::Broadcast("EVENT_INGAME_PIN_ADDFORCE");
}

void IngameCheatMgr::OnClick_Win()
{
    WyEventListener::Broadcast("EVENT_NET_SEND_NT_GAME_CHEAT_WIN");
}

void IngameCheatMgr::OnClick_Lose()
{
    WyEventListener::Broadcast("EVENT_NET_SEND_NT_GAME_CHEAT_LOSE");
}

void IngameCheatMgr::OnClick_Draw()
{
    WyEventListener::Broadcast("EVENT_NET_SEND_NT_GAME_CHEAT_DRAW");
}

void DebugLogDisplayMgr::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void DebugLogDisplayMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void DebugLogDisplayMgr::EVENT_UI_DISPLAY_LOG(const std::string& strLog)
{
    if (ui::Text* t = m_text.Get())
        t->SetText(strLog);
}

void WyHUDFPS::Start()
{
    textFPS = GetSceneObject().GetComponent<ui::Text>();
    if (!textFPS)
    {
        // Without a text on the same object there is nowhere to show the figure, so the component
        // switches itself off.
        SetEnabled(false);
        return;
    }
    timeleft = updateInterval;
}

void WyHUDFPS::Update()
{
    const Clock& clock = Runtime::Current().GetClock();
    const float dt = clock.DeltaTime();
    timeleft -= dt;
    // Adds this frame's rate, with the time scale divided out: at scale 1 and a step of 0.02 s it
    // adds 50. The test avoids a division by zero on a frame with no elapsed time.
    if (dt > 0.0f)
        accum += clock.GetTimeScale() / dt;
    ++frames;
    if (timeleft > 0.0f)
        return;
    // The mean of the per-frame rates: frames of 50 and 30 give 40.0, shown in white.
    const float fps = frames > 0 ? accum / static_cast<float>(frames) : 0.0f;
    if (ui::Text* t = textFPS.Get())
    {
        t->SetText(fmt::format("{:.1f}", fps));
        if (fps < 10.0f)
            t->SetColor(render::Color(1.0f, 0.0f, 0.0f, 1.0f));
        else if (fps < 30.0f)
            t->SetColor(render::Color(1.0f, 0.92f, 0.016f, 1.0f));
        else
            t->SetColor(render::Color(1.0f));
    }
    // Each interval starts afresh, so the figure covers the last interval and not the whole run.
    accum = 0.0f;
    frames = 0;
    timeleft = updateInterval;
}

void OperationToolMgr::Start()
{
    ui::Text* t = m_text.Get();
    if (!t)
        return;
    t->SetText("abcdefg");
    if (ui::RectTransform* r = m_textRectTans.Get())
        r->SetSizeDelta(t->GetPreferredSize());
}

void UICoordinateTest::FixedUpdate()
{
    const ui::RectTransform* rect = m_rectTransform.Get();
    const render::Camera* camera = m_camera.Get();
    if (!rect || !camera || !m_canvas)
        return;
    // Goes through the screen: the camera projects the world position to a screen point, which the
    // canvas's rect then turns into its own local coordinates.
    const glm::vec3 screen = camera->WorldToScreenPoint(rect->GetSceneObject().GetTransform().GetPosition());
    const glm::vec2 local = ui::RectOf(m_canvas->GetSceneObject()).ScreenToLocal(glm::vec2(screen));
    LogMgr::Instance().LogFormat("posX:{} PosY:{}", local.x, local.y);
}

void TransformTest::OnEnable()
{
    StartRoutine(Move(), "Move");
}

Routine TransformTest::Move()
{
    // Never returns by itself. While m_trans is empty it just waits for the next tick, so a target
    // set later starts to move.
    while (true)
    {
        if (SceneObject* o = m_trans.Get())
        {
            Transform& t = o->GetTransform();
            // Rotating the unit x vector gives the object's own axis in its parent's space. The
            // step is per tick, not per second, so the speed follows the frame rate.
            t.SetLocalPosition(t.GetLocalPosition() + t.GetLocalRotation() * glm::vec3(1.0f, 0.0f, 0.0f));
        }
        co_await NextTick{};
    }
}

void TestButton::OnClick()
{
    Transition::GoBackToTitle();
}

void AwakeTest::Awake()
{
    LogMgr::Instance().Log("AwakeTest: awake", this);
}
} // namespace zorvo
#endif
